/*
 * Runs the start scene, the menu's loading screen and a hand-built loading panel on simulated time
 * and checks when the next scene is let in. The tests load a scene in a MenuWorld, advance the
 * clock to just before or just after an expected moment, then read which objects are on, which
 * scene is active and how often a log line occurred. The waits come mainly from constants of
 * LoadingSecne and SceneLoader. Controllers and ads are reached through static instance handles,
 * so a scene has to be loaded before these are dereferenced.
 */
#include <gtest/gtest.h>

#include "ads/AdShowInterstitial.h"
#include "ads/SideBannerAds.h"
#include "content/MainMenuScene.h"
#include "content/StartScene.h"
#include "menus/LoadingController.h"
#include "menus/LoadingSecne.h"
#include "menus/MenuWorld.h"
#include "menus/SceneLoader.h"
#include "platform/ads/BannerView.h"
#include "platform/core/AppServices.h"
#include "platform/ui/Slider.h"

namespace br {
namespace {

using test::MenuWorld;

// False when no ad is up, and also when the ad showing has another format, such as an app-open ad.
bool interstitialUp(MenuWorld& world) {
    const auto& ad = world.sdk().fullScreenAd();
    return ad && ad->format == FullScreenFormat::Interstitial;
}

TEST(StartScene, OnlineTheTapComesAfterTheSplashAndTheLoadAndLetsTheMenuInWithAnInterstitial) {
    MenuWorld world;
    world.loadScene(SceneName::kStart);
    EXPECT_TRUE(world.on("Splash"));
    // 10 s of splash, 1.2 s before the load starts, then the load's own time.
    world.advance(LoadingSecne::kOnlineSplashSeconds + LoadingSecne::kPreLoadSeconds - 0.05);
    EXPECT_FALSE(world.on(StartScene::kTapButton));
    EXPECT_EQ(world.log.count("loop bahr"), 0) << "no menu yet";
    ASSERT_TRUE(world.runUntil([&] { return world.on(StartScene::kTapButton); }, 2));
    // The load is ready but held: the menu waits for the tap, however long.
    world.advance(5);
    EXPECT_EQ(world.engine.activeScene().name(), SceneName::kStart);
    EXPECT_EQ(world.log.count("SCENE: loaded \"MainMenu\""), 0);

    ASSERT_TRUE(world.tap(StartScene::kTapButton));
    EXPECT_EQ(world.engine.activeScene().name(), SceneName::kMainMenu);
    EXPECT_TRUE(LoadingSecne::instance) << "the start-scene controller lives on";
    EXPECT_FALSE(LoadingSecne::instance->tapToContinueBtn) << "its tap button went with the start scene";
    // The interstitial the tap asked for: the cover at once, the ad 0.8 s of real time later.
    EXPECT_TRUE(AdShowInterstitial::instance->adShowPanel->activeSelf());
    ASSERT_TRUE(world.runUntil([&] { return interstitialUp(world); }, 1.2));
    // One line for the start scene and one for the menu; a third would mean that the tap set off
    // an extra load.
    EXPECT_EQ(world.log.count("SCENE: loaded"), 2);
}

TEST(StartScene, OfflineTheMenuComesStraightAfterThreeSecondsWithNoTap) {
    MenuWorld world(FillSchedule::noFill(0.1));
    // Set before the scene loads, so the start scene is offline from its first frame.
    world.engine.app().setNetworkReachable(false);
    world.loadScene(SceneName::kStart);
    world.advance(LoadingSecne::kOfflineSplashSeconds - 0.05);
    EXPECT_EQ(world.engine.activeScene().name(), SceneName::kStart);
    ASSERT_TRUE(world.runUntil([&] { return world.engine.activeScene().name() == SceneName::kMainMenu; }, 1));
    EXPECT_FALSE(world.on(StartScene::kTapButton));
    EXPECT_FALSE(AdShowInterstitial::instance->adShowPanel->activeSelf());
    world.advance(1);
    EXPECT_TRUE(world.on(MainMenuScene::kMainPanel));
}

TEST(StartScene, TheLoadsProgressIsLoggedOnce) {
    MenuWorld world;
    world.loadScene(SceneName::kStart);
    // Long enough for the 11.2 s of waits and the load after them; with no tap the menu stays
    // held, so the log covers one load.
    world.advance(13);
    int numbers = 0;
    // Counts entries made up wholly of number characters: "0" or "1e-05" counts, "SCENE: loaded"
    // does not. The empty check is needed because find_first_not_of returns npos for an empty text
    // too.
    for (const LogEntry& e : world.log.entries())
        numbers += !e.text.empty() && e.text.find_first_not_of("0123456789.e-") == std::string::npos;
    EXPECT_EQ(numbers, 1);
    EXPECT_TRUE(world.log.contains("0"));
}

TEST(StartScene, ASecondStartControllerRemovesItselfAndLeavesTheFirst) {
    MenuWorld world;
    world.loadScene(SceneName::kStart);
    LoadingSecne* first = LoadingSecne::instance.get();
    ASSERT_NE(first, nullptr);
    world.loadScene(SceneName::kStart);  // a later scene that carries one too
    world.advanceFrames(2);
    EXPECT_EQ(LoadingSecne::instance.get(), first);
    int controllers = 0;
    // Both scenes are searched: the surviving controller lives on in the keep-alive scene, while
    // one that failed to remove itself could still sit in the newly loaded scene.
    for (const Scene* scene : {&world.engine.activeScene(), &world.engine.keepAliveScene()})
        for (size_t i = 0; i < scene->rootCount(); ++i)
            controllers += scene->root(i).getComponent<LoadingSecne>() != nullptr;
    EXPECT_EQ(controllers, 1);
}

// The loading screen: the rectangle banner at once, the interstitial 2 s later, the load 3.2 s
// after it opened, the tap in place of the caption and bar once the load is ready, and the tap
// hides the banner and lets the gameplay scene in.
TEST(MenuLoadingScreen, RunsBannerInterstitialLoadAndTapInOrder) {
    MenuWorld world;
    // Marks the cold-start app-open ad as already shown, so that it cannot take the place of the
    // interstitial this test waits for.
    MainMenuController::appOpenStarted = true;
    world.sdk().setSchedule(test::shippedContent().ads.rectangleBanner.high, FillSchedule::fill(0.1));
    world.openMainMenu();
    world.advance(8);  // the interstitial has loaded
    // BtnAction handles a name only while its panel shows, so the route has to run in order: main
    // panel, garage, level selection, loading screen.
    world.menu().BtnAction("play");
    world.garage().BtnActions("select");
    world.levels().SelectLevel(1);
    EXPECT_TRUE(world.on(MainMenuScene::kLoadingScreen));
    world.advance(0.3);
    ASSERT_TRUE(SideBannerAds::Instance->bannerAdView);
    EXPECT_TRUE(SideBannerAds::Instance->bannerAdView->isVisible());

    // 0.3 s have already passed, so this stops 0.1 s short of the interstitial's moment, and the
    // 0.2 s below go 0.1 s beyond it. With a 2 s delay that is 1.9 s, then 2.1 s.
    world.advance(SceneLoader::kInterstitialAfterSeconds - 0.4);
    EXPECT_FALSE(AdShowInterstitial::instance->adShowPanel->activeSelf());
    world.advance(0.2);
    EXPECT_TRUE(AdShowInterstitial::instance->adShowPanel->activeSelf());
    const size_t before = world.log.count("SCENE: loaded");
    // The advances now add up to 3.3 s, just past the start of the load at 3.2 s, so the caption
    // must still be there and the tap button not yet.
    world.advance(1.2);
    EXPECT_FALSE(world.on(MainMenuScene::kTapButton));
    EXPECT_TRUE(world.on("LoadingText"));
    ASSERT_TRUE(world.watchFullScreenAd());
    ASSERT_TRUE(world.runUntil([&] { return world.on(MainMenuScene::kTapButton); }, 2));
    EXPECT_FALSE(world.on("LoadingText"));
    EXPECT_FALSE(world.on(MainMenuScene::kLoadingScreen + std::string("/Bar")));
    EXPECT_EQ(static_cast<size_t>(world.log.count("SCENE: loaded")), before) << "held until the tap";

    // The handler hides the banner within the call itself, but the scene change needs the frame
    // that follows.
    world.find(MainMenuScene::kLoadingScreen)->getComponent<SceneLoader>()->TabToContinue();
    EXPECT_FALSE(SideBannerAds::Instance->bannerAdView->isVisible());
    world.advanceFrames(1);
    EXPECT_EQ(world.engine.activeScene().name(), SceneName::kGamePlay);
}

// Builds a minimal loading panel inside the start scene: an image, a progress bar and the
// controller that drives both.
struct LoadingPanel : ::testing::Test {
    MenuWorld world;
    LoadingController* loader = nullptr;
    Slider* bar = nullptr;

    void SetUp() override {
        world.loadScene(SceneName::kStart);
        SceneObject& panel = world.engine.createObject("LoadingPanel");
        SceneObject& image = world.engine.createObject("Image", &panel);
        // Starts hidden, so that the test can see LoadLevel switch it on.
        image.setActive(false);
        bar = &world.engine.createObject("Bar", &panel).addComponent<Slider>();
        loader = &panel.addComponent<LoadingController>();
        loader->LoadingImage = &image;
        loader->ProgressSlider = bar;
        world.advanceFrames(1);
    }
};

TEST_F(LoadingPanel, ShowsTheProgressOfAHeldLoadAndNeverLetsItIn) {
    EXPECT_EQ(LoadingController::instance.get(), loader);
    loader->LoadLevel(SceneName::kMainMenu);
    EXPECT_TRUE(loader->LoadingImage->activeSelf());
    world.advance(0.25);
    EXPECT_GT(bar->value(), 0.2f);
    EXPECT_LT(bar->value(), 1.0f);
    // The load has had time to get ready and the bar is full, yet the start scene stays active
    // because nothing has let the load in.
    world.advance(3);
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);
    EXPECT_EQ(world.engine.activeScene().name(), SceneName::kStart);
}

TEST_F(LoadingPanel, ItsTapLoadsTheGameplaySceneWhateverWasLoadingAndLeavesNoLoadStuck) {
    loader->LoadLevel(SceneName::kMainMenu);
    world.advance(1);
    // The load in progress is for the main menu, but the tap leads to the gameplay scene.
    loader->TapToContiBtn();
    world.advanceFrames(2);
    ASSERT_EQ(world.engine.activeScene().name(), SceneName::kGamePlay);
    // The menu's held load went with the scene it was held for: a later load still gets through.
    auto next = world.engine.loadSceneAsync(SceneName::kMainMenu);
    ASSERT_TRUE(world.runUntil([&] { return next->isDone(); }, 2));
    EXPECT_EQ(world.engine.activeScene().name(), SceneName::kMainMenu);
}

}  // namespace
}  // namespace br
