/*
 * Drives the main menu from timed routines and from button taps. The first frame resets the time
 * scale, raises the black cover and starts the music and the banner requests; when the cover goes,
 * the main panel opens and the run's app-open ad may start. Taps enter through BtnAction, which
 * finds the active panel, looks the name up in a table, plays the click and calls one private
 * method that switches panels. The settings store is the shared state: the toggle handlers write
 * it, and CheckToggle and the sound methods read it back.
 */
#include "menus/MainMenuController.h"

#include <array>

#include "ads/AdShowInterstitial.h"
#include "ads/AdsWrapper.h"
#include "ads/AppOpenAds.h"
#include "ads/AppOpenResume.h"
#include "ads/InitializePlaymakerAds.h"
#include "ads/SideBannerAds.h"
#include "gameplay/Haptics.h"
#include "gameplay/SavedKeys.h"
#include "menus/LoadingSecne.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessStatics.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/ui/Toggle.h"

namespace br {

// A run starts as the app does: its main menu has not yet shown the app-open ad.
BR_RESETS_STATICS(MainMenuController, [] { MainMenuController::appOpenStarted = false; });
namespace {

// Scene references may be unset; a null one is skipped, so a scene can leave out a panel.
void setActive(const Ref<SceneObject>& object, bool on) {
    if (object) object->setActive(on);
}

// A panel that is switched on under a switched-off parent does not count as showing.
bool showing(const Ref<SceneObject>& panel) {
    return panel && panel->activeInHierarchy();
}

void hideRectangleBanner() {
    if (SideBannerAds* banner = SideBannerAds::Instance.get()) banner->HideBannerMRECT();
}

void showInterstitialWithRectangle() {
    if (AdShowInterstitial* ads = AdShowInterstitial::instance.get()) ads->Show_Interstitial(true);
}

// The panels BtnAction looks at, in the order it tests them.
enum class Panel { Main, LevelSelection, Settings, Exit };

// One row of BtnAction's table: `effect` runs when both panel and name match. The name is only a
// view, so it must point at text that outlives the table, as a string literal does.
struct Action {
    Panel panel;
    std::string_view name;
    void (MainMenuController::*effect)();
};

}  // namespace

void MainMenuController::onFirstFrame() {
    // Must come first: the cover and the delayed calls below count game seconds, so a time scale
    // left at 0 would keep the menu black.
    engine().setTimeScale(1);
    if (!instance) instance = this;
    SettingsStore& store = engine().settings();
    // A level opened by video counts for one visit only, so each start of the menu clears the
    // mark.
    store.setInt(SavedKeys::kRewardedLevel, 0);
    setActive(blackImg, true);
    startRoutine(waitSplash());
    // Fetched before CheckToggle, because setting a switch can run MusicToggler, which works on
    // this list.
    thisSources = object().getComponents<AudioSource>();
    if (store.getInt(SavedKeys::kMusic, kMusicDefault) == 1 && !thisSources.empty()) thisSources[0]->play();
    CheckToggle();
    // The name is looked up among the methods listed in BR_METHODS, so a rename has to change both
    // places.
    invoke("SplashFalse", kSplashFalseSeconds);
    startRoutine(ShowBanner());
}

Routine MainMenuController::waitSplash() {
    co_await WaitSeconds{kCoverSeconds};
    setActive(blackImg, false);
    setActive(Splash, false);
    setActive(MainMenuPanel, true);
    maybeStartAppOpenAds();
}

// The app-open ad of a cold start: once per run, when the main panel first shows. Not when an
// interstitial is about to show or has just been asked for (the start scene's tap asks for one):
// the player would get two full-screen ads in a row.
void MainMenuController::maybeStartAppOpenAds() {
    if (appOpenStarted) return;
    // Set before the checks below, so a start that is skipped because of another ad also uses up
    // the run's one chance.
    appOpenStarted = true;
    AdShowInterstitial* interstitial = AdShowInterstitial::instance.get();
    const bool coverUp = interstitial && interstitial->adShowPanel && interstitial->adShowPanel->activeSelf();
    if (LoadingSecne::adclick || coverUp) return;
    ShowAppOpeneAds();
}

// Requests go out at about 0, 2 and 4 real seconds. The counter belongs to the controller, not to
// the routine, so running this again after three requests would ask for no more banners.
Routine MainMenuController::ShowBanner() {
    for (int pass = 0; pass < kBannerPasses; ++pass) {
        Log::debug("loop bahr");
        if (bannercounter <= 2) {
            Log::debug("loop ander");
            AdsWrapper::get(engine()).showBanner(BannerPosition::TOPRIGHT, BannerType::Banner);
            ++bannercounter;
        }
        co_await WaitRealSeconds{kBannerIntervalSeconds};
    }
}

// The panel is settled first, since the same name means different things: "back" leads to the
// garage from level selection but to the main panel from settings. If several panels are active,
// the first one tested wins; if none is, the tap does nothing and makes no sound.
void MainMenuController::BtnAction(std::string_view btnName) {
    Panel panel;
    if (showing(MainMenuPanel))
        panel = Panel::Main;
    else if (showing(LevelSelectionPanel))
        panel = Panel::LevelSelection;
    else if (showing(SettingPanel))
        panel = Panel::Settings;
    else if (showing(ExitPanel))
        panel = Panel::Exit;
    else
        return;
    // Which names each panel handles, and what they do after the click sound.
    static constexpr std::array<Action, 9> kActions{{
        {Panel::Main, "play", &MainMenuController::openGarage},
        {Panel::Main, "setting", &MainMenuController::openSettings},
        {Panel::Main, "exit", &MainMenuController::openExit},
        {Panel::Main, "privacy", &MainMenuController::openPrivacy},
        {Panel::LevelSelection, "select", &MainMenuController::startLoading},
        {Panel::LevelSelection, "back", &MainMenuController::backToGarage},
        {Panel::Settings, "back", &MainMenuController::closeSettings},
        {Panel::Exit, "yes", &MainMenuController::quitGame},
        {Panel::Exit, "no", &MainMenuController::closeExit},
    }};
    // `panel` was fixed before the effect switches panels, and the loop ends at the first match,
    // so one tap runs at most one effect.
    for (const Action& action : kActions) {
        if (action.panel != panel || action.name != btnName) continue;
        PlayClickSound();
        (this->*action.effect)();
        return;
    }
}

// The garage is not among the panels BtnAction tests, so while it alone is showing, BtnAction
// ignores every name.
void MainMenuController::openGarage() {
    setActive(MainMenuPanel, false);
    setActive(VehicleSelectionPanel, true);
    setActive(VehicleSelection3D, true);
}

void MainMenuController::openSettings() {
    setActive(MainMenuPanel, false);
    setActive(SettingPanel, true);
    showInterstitialWithRectangle();
}

void MainMenuController::openExit() {
    setActive(MainMenuPanel, false);
    setActive(ExitPanel, true);
    showInterstitialWithRectangle();
}

void MainMenuController::openPrivacy() {
    engine().app().openURL(privacyPolicyUrl);
}

// Level selection is left switched on underneath; only the loading screen is added.
void MainMenuController::startLoading() {
    setActive(loadingImg, true);
}

void MainMenuController::backToGarage() {
    setActive(LevelSelectionPanel, false);
    setActive(VehicleSelectionPanel, true);
    setActive(VehicleSelection3D, true);
}

// Undoes openSettings, including the rectangle banner that may have come with its interstitial.
void MainMenuController::closeSettings() {
    setActive(SettingPanel, false);
    setActive(MainMenuPanel, true);
    hideRectangleBanner();
}

void MainMenuController::quitGame() {
    // Written now, so nothing is lost whatever ends the process after the loop.
    engine().settings().flush();
    engine().app().quit();
}

void MainMenuController::closeExit() {
    setActive(ExitPanel, false);
    setActive(MainMenuPanel, true);
    hideRectangleBanner();
}

void MainMenuController::SoundToggler() {
    // A missing toggle counts as off and stores 0; the other two handlers do the same.
    const bool on = SoundToggle && SoundToggle->isOn();
    engine().settings().setInt(SavedKeys::kSound, on ? 1 : 0);
}

void MainMenuController::VibrationToggler() {
    const bool on = VibrationToggle && VibrationToggle->isOn();
    engine().settings().setInt(SavedKeys::kVibration, on ? 1 : 0);
    // A short buzz shows the player what they switched on.
    if (on) engine().app().vibrate(Haptics::kHornMs);
}

void MainMenuController::MusicToggler() {
    const bool on = MusicToggle && MusicToggle->isOn();
    engine().settings().setInt(SavedKeys::kMusic, on ? 1 : 0);
    // The choice is already stored by now, so it is kept even when there is no source to start or
    // stop.
    if (thisSources.empty()) return;
    if (on)
        thisSources[0]->play();
    else
        thisSources[0]->stop();
}

// Read from the store on each call, so a changed switch takes effect with the very next sound.
bool MainMenuController::soundOn() const {
    return engine().settings().getInt(SavedKeys::kSound, kSoundDefault) == 1;
}

void MainMenuController::PlayClickSound() {
    // Effects need a second audio source; keeping them off source 0 means that stopping the music
    // does not cut them.
    if (soundOn() && clickSound && thisSources.size() > 1) thisSources[1]->playOneShot(clickSound);
}

void MainMenuController::ShutterSound() {
    if (soundOn() && thisSources.size() > 1) thisSources[1]->playOneShot(shutterClip);
}

void MainMenuController::RateUs() {
    engine().app().openURL(rateUrl);
}

void MainMenuController::MoreApp() {
    engine().app().openURL(developerPageUrl);
}

void MainMenuController::CheckToggle() {
    SettingsStore& store = engine().settings();
    if (SoundToggle) SoundToggle->setIsOn(store.getInt(SavedKeys::kSound, kSoundDefault) != 0);
    if (MusicToggle) MusicToggle->setIsOn(store.getInt(SavedKeys::kMusic, kMusicDefault) != 0);
    // Set without notifying: VibrationToggler would otherwise buzz the device when the menu merely
    // loads a stored "on".
    if (VibrationToggle)
        VibrationToggle->setIsOnWithoutNotify(store.getInt(SavedKeys::kVibration, kVibrationDefault) != 0);
    setActive(VibrationRow, engine().app().canVibrate());
}

void MainMenuController::SplashFalse() {
    InitializePlaymakerAds::splashInterAD = false;
}

// A missing ads object is treated like an ad that is not loaded yet: both lead to another look,
// with no limit on the number of tries. The first success ends the chain, because only the failing
// path schedules a new call.
void MainMenuController::ShowAppOpeneAds() {
    AppOpenAds* ads = AppOpenAds::instance.get();
    if (ads && ads->IsOpenAppAdAvailable()) {
        ads->ShowOpenAppAdIfAvailable();
        return;
    }
    invoke("ShowAppOpeneAds", kAppOpenRetrySeconds);
}

// Both directions are passed on, so telling leaving from returning is left to the helper.
void MainMenuController::onAppBackground(bool pauseStatus) {
    showAppOpenAdOnResume(pauseStatus);
}

}  // namespace br
