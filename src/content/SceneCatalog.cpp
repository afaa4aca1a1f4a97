#include "content/SceneCatalog.h"

#include "content/AdsSetup.h"
#include "content/GameContent.h"
#include "content/GamePlayScene.h"
#include "content/MainMenuScene.h"
#include "content/StartScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace br {

void registerScenes(Engine& engine, const GameContent& content) {
    // The start scene: the first scene of every run, the splash and the loader of the main menu.
    engine.registerScene(SceneName::kStart, SceneIndex::kStart, [&content](Scene& scene) {
        AdsSetup::ensure(scene, content.ads);
        StartScene::build(scene, content);
    });
    // At build position 1, so the start scene's offline path (which loads by position) reaches it too.
    engine.registerScene(SceneName::kMainMenu, SceneIndex::kMainMenu,
                         [&content](Scene& scene) { MainMenuScene::build(scene, content); });
    // A run may begin in the gameplay scene (a level chosen on the command line), so it makes
    // sure the ad controllers exist too.
    engine.registerScene(SceneName::kGamePlay, SceneIndex::kGamePlay, [&content](Scene& scene) {
        AdsSetup::ensure(scene, content.ads);
        GamePlayScene::build(scene, content);
    });
}

}  // namespace br
