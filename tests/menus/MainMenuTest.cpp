/*
 * Checks the main menu from opening to quitting: which panel answers which button name, the sound,
 * music and vibration switches with their stored values, the links, and the banners and app-open
 * ads tied to a visit. Most tests use the MainMenu fixture, whose open() brings the menu up and
 * finds its two audio sources; stored settings and ad schedules are put in place before that call
 * so the menu starts with them. Later steps go through real taps or directly through BtnAction.
 * Static flags such as appOpenStarted, adclick and splashInterAD steer the ads, so tests set or
 * read them around the opening.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ads/AppOpenAds.h"
#include "ads/InitializePlaymakerAds.h"
#include "ads/SideBannerAds.h"
#include "content/MainMenuScene.h"
#include "menus/MainMenuController.h"
#include "menus/MenuWorld.h"
#include "platform/ads/BannerView.h"
#include "platform/core/AppServices.h"
#include "platform/ui/Toggle.h"

namespace br {
namespace {

using test::MenuWorld;
using test::shots;

// The two audio pointers stay null until open() has run, so a test must call it before using them.
struct MainMenu : ::testing::Test {
    MenuWorld world;
    AudioSource* music = nullptr;
    AudioSource* effects = nullptr;

    // Tells the sources apart by their order on the menu object: the first plays the music, the
    // second the clicks and the shutter.
    void open() {
        world.openMainMenu();
        auto sources = world.menu().object().getComponents<AudioSource>();
        ASSERT_EQ(sources.size(), 2u);
        music = sources[0];
        effects = sources[1];
    }
    // Leaves exactly one of the five panels on, or none if the name is not among them. The
    // string_view compares the text; comparing the bare pointers would compare addresses.
    void show(const char* panel) {
        for (const char* p :
             {MainMenuScene::kMainPanel, MainMenuScene::kSettingPanel, MainMenuScene::kExitPanel,
              MainMenuScene::kLevelPanel, MainMenuScene::kGaragePanel})
            world.find(p)->setActive(std::string_view(p) == panel);
    }
};

TEST_F(MainMenu, FirstLaunchPlaysMusicShowsBothSwitchesOnAndUncoversTheMainPanel) {
    // Stored as 1 so that the 0 read further down proves that opening the menu resets it.
    world.settings().setInt(SavedKeys::kRewardedLevel, 1);
    world.loadScene(SceneName::kMainMenu);
    EXPECT_TRUE(world.on("BlackImage"));
    EXPECT_FALSE(world.on(MainMenuScene::kMainPanel));
    open();
    EXPECT_FALSE(world.on("BlackImage"));
    EXPECT_FALSE(world.on("Splash"));
    EXPECT_TRUE(world.on(MainMenuScene::kMainPanel));
    EXPECT_TRUE(music->isPlaying());
    // Nothing was stored for sound or music in this world, so both switches show their default.
    EXPECT_TRUE(world.menu().SoundToggle->isOn());
    EXPECT_TRUE(world.menu().MusicToggle->isOn());
    EXPECT_EQ(world.settings().getInt(SavedKeys::kRewardedLevel, -1), 0);
    ASSERT_TRUE(world.tap("setting"));
    EXPECT_EQ(shots(*effects, "click"), 1);
}

// Which panel handles a name: only the first showing panel of main, level selection, settings and
// exit, and only the names of its row; anything else does nothing, not even a click.
TEST_F(MainMenu, EachPanelHandlesOnlyItsOwnNames) {
    // onAfter is the full list of what may be on afterwards: an object checked below but not
    // listed there must be off.
    struct Case {
        const char* showing;
        const char* name;
        bool handled;
        std::vector<const char*> onAfter;
    };
    using S = MainMenuScene;
    // A handled name need not change the panel: "privacy" clicks and leaves the main panel on.
    // "select" on the level panel puts the loading screen on top and keeps the panel, whereas
    // "play" replaces the main panel with the garage and the showroom.
    const Case cases[] = {
        {S::kMainPanel, "play", true, {S::kGaragePanel, S::kShowroom}},
        {S::kMainPanel, "setting", true, {S::kSettingPanel}},
        {S::kMainPanel, "exit", true, {S::kExitPanel}},
        {S::kMainPanel, "privacy", true, {S::kMainPanel}},
        {S::kMainPanel, "select", false, {S::kMainPanel}},
        {S::kMainPanel, "back", false, {S::kMainPanel}},
        {S::kLevelPanel, "select", true, {S::kLevelPanel, S::kLoadingScreen}},
        {S::kLevelPanel, "back", true, {S::kGaragePanel, S::kShowroom}},
        {S::kLevelPanel, "play", false, {S::kLevelPanel}},
        {S::kSettingPanel, "back", true, {S::kMainPanel}},
        {S::kSettingPanel, "no", false, {S::kSettingPanel}},
        {S::kExitPanel, "no", true, {S::kMainPanel}},
        {S::kExitPanel, "back", false, {S::kExitPanel}},
        {S::kGaragePanel, "play", false, {S::kGaragePanel}},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.showing) + " / " + c.name);
        show(c.showing);
        // The cases share one world, so what an earlier row switched on is cleared here; show()
        // does not touch the showroom or the loading screen.
        world.find(S::kShowroom)->setActive(false);
        world.find(S::kLoadingScreen)->setActive(false);
        world.advanceFrames(10);  // earlier clicks have died away
        const int before = shots(*effects, "click");
        // Called directly instead of through a tap, so names that have no button on the showing
        // panel can be tried too, such as "back" on the main panel.
        world.menu().BtnAction(c.name);
        EXPECT_EQ(shots(*effects, "click") - before, c.handled ? 1 : 0);
        for (const char* p : {S::kMainPanel, S::kSettingPanel, S::kExitPanel, S::kLevelPanel, S::kGaragePanel,
                              S::kShowroom, S::kLoadingScreen}) {
            const bool expected = std::find_if(c.onAfter.begin(), c.onAfter.end(), [p](const char* q) {
                                      return std::string_view(p) == q;
                                  }) != c.onAfter.end();
            EXPECT_EQ(world.on(p), expected) << p;
        }
    }
}

TEST_F(MainMenu, LinksOpenTheirConfiguredAddresses) {
    open();
    const AdsConfig& ads = test::shippedContent().ads;
    ASSERT_TRUE(world.tap("privacy"));
    ASSERT_TRUE(world.tap(MainMenuScene::kRateButton));
    ASSERT_TRUE(world.tap(MainMenuScene::kMoreButton));
    // Compares the whole list, so a wrong order, a missing address or one opened twice fails.
    EXPECT_EQ(world.engine.app().openedURLs(),
              (std::vector<std::string>{ads.privacyPolicyUrl, ads.rateUrl, ads.developerPageUrl}));
    EXPECT_TRUE(ads.rateUrl.starts_with("market://details?id="));
    EXPECT_TRUE(world.on(MainMenuScene::kMainPanel));
}

// Clicks and the garage's shutter obey "Sound"; the music does not.
TEST_F(MainMenu, ClickAndShutterSoundOnlyWhileSoundIsOn) {
    // The value doubles as the expected number of shots: 1 gives one click and one shutter, 0
    // gives none.
    for (int sound : {1, 0}) {
        SCOPED_TRACE(sound);
        // A world of its own for each value, because the setting has to be stored before the menu
        // opens.
        MenuWorld fresh;
        fresh.settings().setInt(SavedKeys::kSound, sound);
        fresh.openMainMenu();
        MainMenuController& menu = fresh.menu();
        AudioSource& fx = *menu.object().getComponents<AudioSource>()[1];
        EXPECT_EQ(menu.SoundToggle->isOn(), sound == 1);
        menu.PlayClickSound();
        menu.ShutterSound();
        EXPECT_EQ(shots(fx, "click"), sound);
        EXPECT_EQ(shots(fx, "shutter"), sound);
        EXPECT_TRUE(menu.object().getComponents<AudioSource>()[0]->isPlaying());
    }
}

TEST_F(MainMenu, SoundSwitchStoresItsValue) {
    world.sdk().setDefaultSchedule(FillSchedule::noFill(0.1));  // no interstitial over the settings
    open();
    ASSERT_TRUE(world.tap("setting"));
    ASSERT_TRUE(world.tap(MainMenuScene::kSoundToggle));
    // The -1 fallback tells a stored 0 from a key that was never written.
    EXPECT_EQ(world.settings().getInt(SavedKeys::kSound, -1), 0);
    EXPECT_TRUE(music->isPlaying());
    ASSERT_TRUE(world.tap(MainMenuScene::kSoundToggle));
    EXPECT_EQ(world.settings().getInt(SavedKeys::kSound, -1), 1);
}

// The vibration switch is there only where the device can vibrate; it shows and stores
// "Vibration", and switching it on gives a short buzz.
TEST_F(MainMenu, TheVibrationSwitchIsShownWhereTheDeviceVibratesAndStoresItsValue) {
    {
        MenuWorld desktop;
        desktop.sdk().setDefaultSchedule(FillSchedule::noFill(0.1));  // no interstitial over the settings
        desktop.openMainMenu();
        ASSERT_TRUE(desktop.tap("setting"));
        EXPECT_FALSE(desktop.on(MainMenuScene::kVibrationRow)) << "a desktop cannot vibrate";
    }
    MenuWorld phone;
    phone.sdk().setDefaultSchedule(FillSchedule::noFill(0.1));
    std::vector<int> buzzes;
    // Giving the app a vibrator makes this world count as a device that can vibrate; the callback
    // records the length of each buzz.
    phone.engine.app().setVibrator([&](int ms) { buzzes.push_back(ms); });
    // Stored off, so the first tap switches it on and must buzz, while the second switches it off
    // and must add no buzz.
    phone.settings().setInt(SavedKeys::kVibration, 0);
    phone.openMainMenu();
    ASSERT_TRUE(phone.tap("setting"));
    ASSERT_TRUE(phone.on(MainMenuScene::kVibrationRow));
    EXPECT_FALSE(phone.menu().VibrationToggle->isOn());
    EXPECT_TRUE(buzzes.empty()) << "showing the stored value is not a switch";
    ASSERT_TRUE(phone.tap(MainMenuScene::kVibrationToggle));
    EXPECT_EQ(phone.settings().getInt(SavedKeys::kVibration, -1), 1);
    EXPECT_EQ(buzzes.size(), 1u);
    ASSERT_TRUE(phone.tap(MainMenuScene::kVibrationToggle));
    EXPECT_EQ(phone.settings().getInt(SavedKeys::kVibration, -1), 0);
    EXPECT_EQ(buzzes.size(), 1u);
}

TEST_F(MainMenu, MusicStoredOffStaysOffAndTheSwitchStartsItFromTheBeginning) {
    world.sdk().setDefaultSchedule(FillSchedule::noFill(0.1));  // no interstitial over the settings
    world.settings().setInt(SavedKeys::kMusic, 0);
    open();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(world.menu().MusicToggle->isOn());
    ASSERT_TRUE(world.tap("setting"));
    ASSERT_TRUE(world.tap(MainMenuScene::kMusicToggle));
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(world.settings().getInt(SavedKeys::kMusic, -1), 1);
    // Takes playback well past the start, so that the last check can tell a restart from a resume
    // at the old position.
    world.advance(2);
    EXPECT_GT(music->playbackPosition(), 1.5f);

    ASSERT_TRUE(world.tap(MainMenuScene::kMusicToggle));
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(world.settings().getInt(SavedKeys::kMusic, -1), 0);
    ASSERT_TRUE(world.tap(MainMenuScene::kMusicToggle));
    EXPECT_TRUE(music->isPlaying());
    EXPECT_LT(music->playbackPosition(), 0.1f) << "the music starts again from its beginning";
}

TEST_F(MainMenu, TopRightBannerIsAskedForThreeTimesTwoSecondsApartPerVisit) {
    open();
    const int afterOpen = world.log.count("loop ander");
    EXPECT_EQ(afterOpen, 1);
    // The first request came with the opening. This stops short of the 2 s gap, the next 0.3 s
    // cross it, and 2 s more bring the third request; the 10 s after that must add none.
    world.advance(1.8);
    EXPECT_EQ(world.log.count("loop ander"), 1);
    world.advance(0.3);
    EXPECT_EQ(world.log.count("loop ander"), 2);
    world.advance(2);
    EXPECT_EQ(world.log.count("loop ander"), 3);
    world.advance(10);
    EXPECT_EQ(world.log.count("loop ander"), 3);

    world.openMainMenu();  // another visit asks again
    // Covers the new visit's first request and its two gaps of 2 s, so the count goes from 3 to 6.
    world.advance(4.1);
    EXPECT_EQ(world.log.count("loop ander"), 6);
}

TEST_F(MainMenu, StartUpAdPhaseEndsOneAndAHalfSecondsAfterTheMenuOpens) {
    // Loads the scene directly instead of calling open(), so the time is counted from the load
    // itself: 1.4 s is still inside the phase, 1.55 s is past it.
    world.loadScene(SceneName::kMainMenu);
    EXPECT_TRUE(InitializePlaymakerAds::splashInterAD);
    world.advance(1.4);
    EXPECT_TRUE(InitializePlaymakerAds::splashInterAD);
    world.advance(0.15);
    EXPECT_FALSE(InitializePlaymakerAds::splashInterAD);
}

TEST_F(MainMenu, SettingsAndExitBringUpTheRectangleAndTheirWayBackHidesIt) {
    world.sdk().setDefaultSchedule(FillSchedule::noFill(0.1));  // no interstitial: the rectangle instead
    // Overrides the no-fill default for this one unit, so the rectangle has an ad while the
    // interstitials have none.
    world.sdk().setSchedule(test::shippedContent().ads.rectangleBanner.high, FillSchedule::fill(0.1));
    open();
    // Inside the loop, open is the button's name and hides the fixture's open(), which is why the
    // menu is opened beforehand. The closing buttons are given with their panel, since "back"
    // exists on more than one.
    for (auto [open, close] :
         {std::pair{"setting", "SettingPanel/back"}, std::pair{"exit", "ExitPanel/no"}}) {
        SCOPED_TRACE(open);
        ASSERT_TRUE(world.tap(open));
        world.advance(0.5);
        SideBannerAds& banner = *SideBannerAds::Instance;
        ASSERT_TRUE(banner.bannerAdView);
        EXPECT_TRUE(banner.bannerAdView->isVisible());
        ASSERT_TRUE(world.tap(close));
        EXPECT_FALSE(banner.bannerAdView->isVisible());
        EXPECT_TRUE(world.on(MainMenuScene::kMainPanel));
    }
}

// Sets up its own engine instead of a MenuWorld, because it needs a settings file on disk that it
// can read back.
TEST(MainMenuExit, YesEndsTheRunWithTheSaveWritten) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("busride-exit-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        MenuWorld::resetRunFlags();
        EngineConfig config;
        config.settingsFile = dir / "settings.txt";
        Engine engine(config);
        PlatformServices services(engine);
        registerScenes(engine, test::shippedContent());
        engine.loadScene(SceneName::kMainMenu);
        // Lets the main panel come up first; "setting" is handled only while that panel shows.
        test::advance(engine, 0.3);
        MainMenuController& menu = *MainMenuController::instance;
        menu.BtnAction("setting");
        menu.SoundToggle->setIsOn(false);
        // "exit" belongs to the main panel and "yes" to the exit panel, so the settings must be
        // left before the run can be ended.
        menu.BtnAction("back");
        menu.BtnAction("exit");
        menu.BtnAction("yes");
        EXPECT_TRUE(engine.app().quitRequested());
        // Written at once, whatever ends the process next.
        std::ifstream file(config.settingsFile);
        // Read while the engine is still alive, so a save made during its shutdown cannot make
        // this pass.
        std::stringstream text;
        text << file.rdbuf();
        EXPECT_NE(text.str().find("Sound=0"), std::string::npos) << text.str();
    }
    // The inner scope has ended, so the engine and the file stream are gone before their directory
    // is deleted.
    fs::remove_all(dir);
}

// What first starts ShowAppOpeneAds: the main panel showing for the first time in the run, unless
// an interstitial was just asked for (the start scene's tap asks for one).
TEST(MainMenuAppOpen, ColdStartShowsTheHighAppOpenAdOnceUnlessAnInterstitialWasJustAskedFor) {
    enum class Before { Nothing, InterstitialAsked, EarlierVisit };
    const std::pair<Before, bool> cases[] = {
        {Before::Nothing, true},
        {Before::InterstitialAsked, false},
        {Before::EarlierVisit, false},
    };
    for (auto [before, shown] : cases) {
        SCOPED_TRACE(static_cast<int>(before));
        MenuWorld run;
        // Waits up to 5 s for an app-open ad; an ad of another format does not end the wait.
        auto appOpenUp = [&] {
            return run.runUntil(
                [&] {
                    const auto& ad = run.sdk().fullScreenAd();
                    return ad && ad->format == FullScreenFormat::AppOpen;
                },
                5);
        };
        // Uses up the run's one cold-start ad and leaves for the gameplay scene, so that the
        // opening below is a second visit.
        if (before == Before::EarlierVisit) {
            run.openMainMenu();
            ASSERT_TRUE(appOpenUp());
            run.watchFullScreenAd();
            run.loadScene(SceneName::kGamePlay);
        }
        // Set after the earlier visit and just before the opening under test; true stands for an
        // interstitial asked for a moment ago.
        LoadingSecne::adclick = before == Before::InterstitialAsked;
        run.openMainMenu();
        const bool up = appOpenUp();
        EXPECT_EQ(up, shown);
        if (up) {
            EXPECT_EQ(run.sdk().fullScreenAd()->adUnitId, test::shippedContent().ads.appOpen.high);
        }
    }
}

TEST_F(MainMenu, ComingBackToTheForegroundFollowsTheResumeRule) {
    MainMenuController::appOpenStarted = true;  // leave the cold-start ad out of this
    open();
    // Waits until an app-open ad is ready, so that its absence below is due to the resume rule and
    // not to an ad still loading.
    ASSERT_TRUE(world.runUntil(
        [] { return AppOpenAds::instance && AppOpenAds::instance->IsOpenAppAdAvailable(); }, 5));
    LoadingSecne::adclick = true;
    world.engine.setAppInBackground(true);
    world.engine.setAppInBackground(false);
    world.advanceFrames(2);
    EXPECT_FALSE(world.sdk().fullScreenAd()) << "a full-screen ad was just asked for";

    LoadingSecne::adclick = false;
    // Going away and coming back are checked separately this time, to show that the return is what
    // brings up the ad.
    world.engine.setAppInBackground(true);
    world.advanceFrames(2);
    EXPECT_FALSE(world.sdk().fullScreenAd()) << "nothing while going away";
    world.engine.setAppInBackground(false);
    world.advanceFrames(2);
    ASSERT_TRUE(world.sdk().fullScreenAd());
    EXPECT_EQ(world.sdk().fullScreenAd()->format, FullScreenFormat::AppOpen);
}

}  // namespace
}  // namespace br
