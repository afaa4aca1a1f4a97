#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

class LoadOperation;

/// The start scene's controller: shows the splash, waits, loads the main menu in the background
/// and lets it in when the player taps (online), or loads the scene at build position 1 straight
/// away (offline). Its object stays alive for the whole run. It also holds the run-wide flag that
/// keeps app-open ads away right after a full-screen ad was asked for.
class LoadingSecne : public Component {
  public:
    /// Game seconds the splash shows before the main menu starts loading, with a network / without.
    static constexpr double kOnlineSplashSeconds = 10;
    static constexpr double kOfflineSplashSeconds = 3;
    /// Game seconds between "Loading" and the start of the background load.
    static constexpr double kPreLoadSeconds = 1.2;
    /// Progress at which a held-back load is ready to be let in.
    static constexpr float kReadyProgress = 0.9f;

    /// The splash image of the start scene, switched on when the controller is switched on.
    Ref<SceneObject> Splsh;
    /// The tap-to-continue button (hidden in the scene); shown once the load is ready.
    Ref<SceneObject> tapToContinueBtn;

    /// The one live start-scene controller.
    static inline Ref<LoadingSecne> instance;
    /// True while a full-screen ad was requested a short time ago; while it is set, coming back
    /// to the foreground shows no app-open ad. False when the app starts; raised and lowered by
    /// the ads wrapper around interstitial and reward-video requests.
    static inline bool adclick = false;

  private:
    std::shared_ptr<LoadOperation> asyncOperation;

  public:
    /// The scene to load; "MainMenu" on the online path.
    std::string sceneName;

    /// Records the name and begins the held-back load of it.
    void LoadScene(const std::string& name);
    /// Lets the loaded scene in and asks for an interstitial (none is shown when none is ready).
    void TabToContinue();
    /// The online path: loads "MainMenu" behind the tap.
    void Loading();
    /// The offline path: loads the scene at build position 1 and lets it in as soon as it is loaded.
    void LoadingNet();

    BR_METHODS(LoadingSecne, Loading, LoadingNet)

    void onWake() override;
    void onSwitchOn() override;

  private:
    Routine LoadSceneCoroutine();
};

}  // namespace br
