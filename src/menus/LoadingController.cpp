/*
 * Runs a held-back scene load as a routine that copies its progress to the slider each frame,
 * while the tap button takes a separate, direct load.
 */
#include "menus/LoadingController.h"

#include "menus/LoadingSecne.h"
#include "menus/MenuScenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Slider.h"

namespace br {

void LoadingController::onFirstFrame() {
    instance = this;
}

void LoadingController::LoadLevel(const std::string& SceneName) {
    if (LoadingImage) LoadingImage->setActive(true);
    startRoutine(LoadLevelWait(SceneName));
}

// Takes the name by value: the routine lives on after LoadLevel returns, when a reference could
// dangle.
Routine LoadingController::LoadLevelWait(std::string SceneName) {
    operation = engine().loadSceneAsync(SceneName);
    if (!operation) co_return;  // an unknown scene; the engine logged it
    operation->allowSceneActivation = false;
    while (!operation->isDone()) {
        // Scaled so that the held-back load fills the bar: progress 0.45 / 0.9 shows 0.5, and 0.9
        // shows 1.
        if (ProgressSlider)
            ProgressSlider->setValue(Mathf::clamp01(operation->progress() / LoadingSecne::kReadyProgress));
        co_await NextFrame{};
    }
}

void LoadingController::TapToContiBtn() {
    engine().loadScene(MenuScenes::kGamePlay);
}

}  // namespace br
