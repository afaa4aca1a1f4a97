#include "content/MenuStyle.h"

#include "content/UiFactory.h"
#include "menus/RoadDashes.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"

namespace br::MenuStyle {

SceneObject& splash(UiFactory& ui, SceneObject* parent, const std::string& name) {
    SceneObject& root = ui.panel(parent, name, {640, 360}, {1280, 720}, kBackdrop);
    // The road and its kerb run from edge to edge of any screen.
    ui.image(&root, "Road", {640, 150}, {1280, 120}, SceneKit::rgb(46, 52, 62)).setAnchor(UiAnchor::Stretch);
    ui.image(&root, "Kerb", {640, 214}, {1280, 8}, SceneKit::rgb(210, 210, 200)).setAnchor(UiAnchor::Stretch);
    // Nine dashes 160 apart make a road of 1440 that runs on past both edges of the screen.
    SceneObject& dashes = ui.group(&root, "Dashes");
    RoadDashes& road = dashes.addComponent<RoadDashes>();
    road.from = -80;
    road.period = 1440;
    // Painted on the road: they take no taps from the button that sits on it.
    for (int i = 0; i < 9; ++i)
        ui.image(&dashes, "Dash" + std::to_string(i), {80.0f + static_cast<float>(i) * 160, 150}, {70, 8},
                 SceneKit::rgb(230, 200, 60))
            .setRaycastTarget(false);
    ui.image(&root, "Bus", {640, 262}, {360, 200}, kAccent, "bus").setRaycastTarget(false);
    ui.text(&root, "Title", "BUSRIDE", {640, 540}, {900, 120}, 110, kAccent);
    ui.text(&root, "Tagline", "PICK UP  -  DRIVE  -  DROP OFF", {640, 455}, {900, 40}, 28, kSoftText);
    return root;
}

Modal modal(UiFactory& ui, SceneObject* parent, const std::string& name, const std::string& title, Vector2 at,
            Vector2 size) {
    SceneObject& dim = ui.panel(parent, name, {640, 360}, {1280, 720}, kDim);
    Image& card = ui.image(&dim, "Card", at, size, kCard);
    card.setAnchor(UiAnchor::Center);
    ui.panel(&card.object(), "CardEdge", {at.x, at.y + size.y * 0.5f - 4}, {size.x, 8}, kAccent);
    ui.text(&card.object(), "Title", title, {at.x, at.y + size.y * 0.5f - 56}, {size.x - 40, 56}, 40, kText);
    return {dim, card.object()};
}

}  // namespace br::MenuStyle
