#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "ads/InitializePlaymakerAds.h"
#include "content/MainMenuScene.h"
#include "menus/LevelSelectionController.h"
#include "menus/LoadingSecne.h"
#include "menus/MainMenuController.h"
#include "menus/VehicleSelectionController.h"
#include "platform/ads/AdsSdk.h"
#include "platform/ads/FillSchedule.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiText.h"
#include "support/SceneFixture.h"

namespace br::test {

// One-shots of the named clip the source started and still plays.
inline int shots(const AudioSource& source, std::string_view clip) {
    int n = 0;
    for (const OneShot& shot : source.oneShots())
        n += shot.clip && shot.clip->name() == clip;
    return n;
}


/// The game on a fake clock with the menus in reach: taps on-screen controls by name the way a
/// finger does (through the UI system, so whatever covers a control takes the tap), runs the
/// simulated ads like a player (waits them out, closes them), and resets the run-wide flags an app
/// start resets.
class MenuWorld : public SceneFixture {
  public:
    LogCapture log;

    explicit MenuWorld(std::optional<FillSchedule> ads = std::nullopt) {
        Log::setEcho(false);
        resetRunFlags();
        AdsSdk& sdk = AdsSdk::ensure(engine);
        if (ads) sdk.setDefaultSchedule(*ads);
    }
    ~MenuWorld() { resetRunFlags(); }

    static void resetRunFlags() {
        LoadingSecne::adclick = false;
        InitializePlaymakerAds::splashInterAD = true;
        InitializePlaymakerAds::shared = {};
        MainMenuController::appOpenStarted = false;
    }

    AdsSdk& sdk() const { return *AdsSdk::find(engine); }
    MainMenuController& menu() const { return need(MainMenuController::instance.get(), "main menu"); }
    VehicleSelectionController& garage() const {
        return need(find(MainMenuScene::kGaragePanel)->getComponent<VehicleSelectionController>(), "garage");
    }
    LevelSelectionController& levels() const {
        return need(find(MainMenuScene::kLevelPanel)->getComponent<LevelSelectionController>(),
                    "level selection");
    }

    /// Opens the main menu and waits for its cover to go.
    void openMainMenu() {
        loadScene(SceneName::kMainMenu);
        advance(MainMenuController::kCoverSeconds + 0.05);
    }

    /// An object by name, or by "Parent/name" for a name several panels use ("SettingPanel/back").
    SceneObject* lookup(std::string_view path) const {
        const size_t slash = path.find('/');
        if (slash == std::string_view::npos) return find(path);
        SceneObject* parent = find(path.substr(0, slash));
        return parent ? parent->findDescendant(path.substr(slash + 1)) : nullptr;
    }

    /// Whether the named object exists and is on in the hierarchy.
    bool on(std::string_view name) const {
        SceneObject* o = lookup(name);
        return o && o->activeInHierarchy();
    }
    std::string text(std::string_view name) const {
        SceneObject* o = lookup(name);
        UiText* t = o ? o->getComponent<UiText>() : nullptr;
        return t ? t->text() : "<no text " + std::string(name) + ">";
    }

    /// Taps the named control at its centre, as a finger would. False when it is not on screen, a
    /// full-screen ad is up, or something else lies on top of it and takes the tap.
    bool tap(std::string_view name) {
        SceneObject* o = lookup(name);
        if (!o || !o->activeInHierarchy() || sdk().fullScreenAd()) return false;
        UiElement* element = o->getComponent<UiElement>();
        if (!element) return false;
        const Vector2 at = element->screenCenter();
        UiElement* top = ui().hitTest(at);
        if (!top || !(&top->object() == o || top->object().isChildOf(*o))) return false;
        ui().pointerDown(0, at);
        ui().pointerUp(0, at);
        advanceFrames(1);
        return true;
    }

    /// Runs frames until `done` holds, at most `seconds`; whether it came to hold.
    bool runUntil(const std::function<bool()>& done, double seconds) {
        for (int i = framesFor(seconds, frameStep); i > 0; --i) {
            if (done()) return true;
            advanceFrames(1);
        }
        return done();
    }

    /// Like runUntil, with the player closing each full-screen ad as soon as it lets them (a reward
    /// video once its reward is earned, an app-open ad at its close button; an interstitial closes
    /// by itself).
    bool playUntil(const std::function<bool()>& done, double seconds) {
        return runUntil(
            [&] {
                if (const auto& ad = sdk().fullScreenAd()) {
                    const bool rewardDone = ad->format == FullScreenFormat::Rewarded && ad->rewardEarned;
                    const bool waitsForPlayer =
                        ad->format == FullScreenFormat::AppOpen && ad->closeButtonVisible;
                    if (rewardDone || waitsForPlayer) sdk().tapCloseButton();
                    return false;
                }
                return done();
            },
            seconds);
    }

    /// Watches the full-screen ad on screen to its end like a player: an interstitial closes by
    /// itself, a reward video is closed once its reward is earned, an app-open ad at its close
    /// button. False when none was up or it did not close in time.
    bool watchFullScreenAd(double seconds = 40) {
        if (!sdk().fullScreenAd()) return false;
        const bool closed = runUntil(
            [&] {
                const auto& ad = sdk().fullScreenAd();
                if (!ad) return true;
                const bool rewardDone = ad->format == FullScreenFormat::Rewarded && ad->rewardEarned;
                const bool waitsForPlayer = ad->format == FullScreenFormat::AppOpen && ad->closeButtonVisible;
                if (rewardDone || waitsForPlayer) sdk().tapCloseButton();
                return false;
            },
            seconds);
        advanceFrames(3);  // the completion callback comes a frame after the app regains focus
        return closed;
    }

    /// Number of one-shots the menu's effect source started so far.
    static int effects(const AudioSource& source) { return static_cast<int>(source.oneShots().size()); }

  private:
    template <class T>
    static T& need(T* thing, const char* what) {
        if (!thing) throw std::runtime_error(std::string("no live ") + what);
        return *thing;
    }
};

}  // namespace br::test
