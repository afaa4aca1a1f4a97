#include "content/StartScene.h"

#include "content/MenuStyle.h"
#include "content/UiFactory.h"
#include "menus/LoadingSecne.h"
#include "platform/core/Bind.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"

namespace br {

void StartScene::build(Scene& scene, const GameContent& /*content*/) {
    // The controller's object lives for the whole run, so the pictures it shows sit on the start
    // scene's own canvas and go with the scene.
    SceneObject& canvas = scene.createObject("StartCanvas");
    UiFactory ui(scene);
    SceneObject& splash = MenuStyle::splash(ui, &canvas, "Splash");
    splash.setActive(false);
    Button& tap = ui.button(&canvas, kTapButton, "TAP TO CONTINUE", {640, 150}, {460, 96}, MenuStyle::kGo);
    tap.object().setActive(false);

    SceneObject& root = scene.createObject("LoadingSecne");
    LoadingSecne& loader = root.addComponent<LoadingSecne>();
    loader.Splsh = &splash;
    loader.tapToContinueBtn = &tap.object();
    tap.onClick.add(bind(&loader, &LoadingSecne::TabToContinue));
}

}  // namespace br
