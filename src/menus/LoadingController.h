#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

class LoadOperation;
class Slider;

/// A loading panel with a progress bar that any scene can carry: loads a named scene in the
/// background and shows its progress. It never lets the load in by itself; its tap button loads
/// the gameplay scene at once.
class LoadingController : public Component {
  public:
    /// The loading panel, switched on by LoadLevel.
    Ref<SceneObject> LoadingImage;
    /// The panel's tap button; no operation switches it (its click calls TapToContiBtn).
    Ref<SceneObject> tabBtn;
    /// Progress bar, 0 to 1.
    Ref<Slider> ProgressSlider;

  private:
    std::shared_ptr<LoadOperation> operation;

  public:
    /// The last controller that started.
    static inline Ref<LoadingController> instance;

    /// Shows the panel and loads `SceneName` in the background, held back, updating the bar.
    void LoadLevel(const std::string& SceneName);
    /// Loads "GamePlay" at once, whatever LoadLevel was loading.
    void TapToContiBtn();

    void onFirstFrame() override;

  private:
    Routine LoadLevelWait(std::string SceneName);
};

}  // namespace br
