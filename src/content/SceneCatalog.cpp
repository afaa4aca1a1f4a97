#include "content/SceneCatalog.h"

#include "content/AdsSetup.h"
#include "content/GameContent.h"
#include "content/GamePlayScene.h"
#include "platform/core/Engine.h"

namespace br {

void registerScenes(Engine& engine, const GameContent& content) {
    // The start scene: the first scene of every run. Its splash and loader join it with the menus.
    engine.registerScene(SceneName::kStart, SceneIndex::kStart, [&content](Scene& scene) {
        AdsSetup::ensure(scene, content.ads);
        scene.createObject("Start");
    });
    // A run may begin in the gameplay scene (a level chosen on the command line), so it makes
    // sure the ad controllers exist too.
    engine.registerScene(SceneName::kGamePlay, SceneIndex::kGamePlay, [&content](Scene& scene) {
        AdsSetup::ensure(scene, content.ads);
        GamePlayScene::build(scene, content);
    });
}

}  // namespace br
