#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

class FilledImage;
class LoadOperation;

/// The main menu's loading screen: shows the rectangle banner when it opens, asks for an
/// interstitial, loads the gameplay scene in the background and lets it in on a tap.
class SceneLoader : public Component {
  public:
    /// Game seconds from the screen opening to the interstitial request, and from there to the load.
    static constexpr double kInterstitialAfterSeconds = 2;
    static constexpr double kLoadAfterSeconds = 1.2;

  private:
    std::shared_ptr<LoadOperation> asyncOperation;

  public:
    /// Loading bar image; no operation drives it (the screen's look fills it).
    Ref<FilledImage> fillImageBar;
    /// Tap-to-continue button (hidden in the scene), shown once the load is ready.
    Ref<SceneObject> tapToContinueBtn;
    /// The loading caption, hidden when the tap button shows.
    Ref<SceneObject> loadingText;
    /// Progress slider object; no operation drives it.
    Ref<SceneObject> Slider;
    /// The loading bar, hidden when the tap button shows.
    Ref<SceneObject> bar;
    /// Recorded by LoadScene; the load always uses "GamePlay".
    std::string sceneName;

    /// Lets the gameplay scene in and hides the rectangle banner.
    void TabToContinue();
    /// Records the name; nothing else.
    void LoadScene(const std::string& name) { sceneName = name; }

    void onSwitchOn() override;
    void onFirstFrame() override;

  private:
    Routine LoadSceneCoroutine();
};

}  // namespace br
