/*
 * Builds the message panel and the "?" button that opens it, both under one controller object. The
 * controller is added first so that the widgets can be stored in its fields and their clicks bound
 * to its methods. The panel is built active and then switched off, so it starts hidden.
 */
#include "content/ObjectivePanelBuilder.h"

#include "content/MenuStyle.h"
#include "content/UiFactory.h"
#include "menus/ObjectivePanelController.h"
#include "platform/core/Bind.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiText.h"

namespace br {

void ObjectivePanelBuilder::build(Scene& scene, UiFactory& ui, SceneObject* canvas) {
    using namespace MenuStyle;
    SceneObject& root = scene.createObject(kController, canvas);
    ObjectivePanelController& controller = root.addComponent<ObjectivePanelController>();

    ui.setDrawOrder(12);
    SceneObject& panel = ui.panel(&root, "MessagePanel", {640, 380}, {780, 300}, kCard);
    ui.text(&panel, "Title", "HOW TO PLAY", {640, 490}, {600, 50}, 36, kAccent);
    controller.ObjText = &ui.text(&panel, "MessageText", "", {640, 400}, {720, 120}, 26, kText);
    Button& ok = ui.button(&panel, "OKButton", "OK", {640, 280}, {180, 64}, kGo);
    ok.onClick.add(bind(&controller, &ObjectivePanelController::OK));
    controller.OKButton = &ok.object();
    controller.ObjPanel = &panel;
    panel.setActive(false);

    // Widgets take the order set before they are made, so the button at 0 lies under the panel at
    // 12.
    ui.setDrawOrder(0);
    Button& help = ui.button(&root, kHelpButton, "?", {50, 590}, {70, 70});
    help.onClick.add(
        bind(&controller, &ObjectivePanelController::ShowObjectivePanel, std::string(kHelpText)));
    controller.helpButton = &help.object();
}

}  // namespace br
