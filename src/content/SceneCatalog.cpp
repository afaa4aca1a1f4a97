#include "content/SceneCatalog.h"

#include "platform/core/Engine.h"

namespace br {

void registerScenes(Engine& engine) {
    // The start scene: the first scene of every run. Its splash and loader join it with the menus.
    engine.registerScene("Start", SceneIndex::kStart, [](Scene& scene) { scene.createObject("Start"); });
}

}  // namespace br
