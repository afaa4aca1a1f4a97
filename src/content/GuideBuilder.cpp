#include "content/GuideBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "content/GameContent.h"
#include "content/LevelData.h"
#include "content/SceneKit.h"
#include "content/UiFactory.h"
#include "driving/BlockedHelp.h"
#include "driving/RouteGuide.h"
#include "platform/core/Bind.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiText.h"

namespace br {

namespace {

using SceneKit::rgb;

// The map's place on the reference screen, at the left under the arrow, which sits under the
// top-left buttons.
constexpr Vector2 kMapCentre{130, 378};
constexpr Vector2 kMapSize{220, 160};
constexpr float kMapPadding = 14;
constexpr int kRouteDots = 44;

// Metres along the road's centre line to the point of it nearest `p` (across the ground).
float alongRoad(const Road& road, const Vector3& p) {
    float best = std::numeric_limits<float>::max(), at = 0, run = 0;
    for (size_t i = 1; i < road.points.size(); ++i) {
        const Vector2 a{road.points[i - 1].x, road.points[i - 1].z}, b{road.points[i].x, road.points[i].z};
        const Vector2 q{p.x, p.z};
        const Vector2 ab = b - a;
        const float len = glm::length(ab);
        const float t = len > 0 ? std::clamp(glm::dot(q - a, ab) / (len * len), 0.0f, 1.0f) : 0.0f;
        const float d = glm::length(a + ab * t - q);
        if (d < best) {
            best = d;
            at = run + t * len;
        }
        run += len;
    }
    return at;
}

// A point `s` metres along the road.
Vector3 pointAlong(const Road& road, float s) {
    for (size_t i = 1; i < road.points.size(); ++i) {
        const float len = glm::length(road.points[i] - road.points[i - 1]);
        if (s <= len || i + 1 == road.points.size())
            return road.points[i - 1] +
                   (road.points[i] - road.points[i - 1]) * (len > 0 ? std::min(s / len, 1.0f) : 0.0f);
        s -= len;
    }
    return road.points.empty() ? Vector3{0, 0, 0} : road.points.front();
}

SceneObject* child(SceneObject* parent, const std::string& name) {
    return parent ? parent->findDescendant(name) : nullptr;
}

// The level's checkpoints, gates and stops in the order the road meets them. A checkpoint is done
// once passed (it switches itself off) and a stop once served (its zone switches off); a gate
// stays, so it is done once the bus has been inside its opening.
void addTargets(RouteGuide::Level& guide, const LevelData& data, SceneObject& root) {
    struct Target {
        float along;
        SceneObject* object;
        float radius;
    };
    // The road's way a metre either side of a place along it.
    const auto headingAt = [&data](float s) {
        Vector3 d = pointAlong(data.road, s + 1) - pointAlong(data.road, s - 1);
        d.y = 0;
        return glm::length(d) > 1e-3f ? glm::normalize(d) : Vector3{0, 0, 0};
    };
    std::vector<Target> found;
    for (size_t i = 0; i < data.checkpoints.size(); ++i) {
        const CheckpointData& c = data.checkpoints[i];
        const std::string n = std::to_string(i + 1);
        if (SceneObject* o = child(&root, (c.animated ? "Gate" : "CheckPoint") + n))
            found.push_back(
                {alongRoad(data.road, c.zone.center), o, c.animated ? c.zone.size.x * 0.5f : 0.0f});
    }
    for (size_t i = 0; i < data.stops.size(); ++i) {
        const StopData& stop = data.stops[i];
        const std::string name = (stop.fuelStation ? "FuelStation" : "Stop") + std::to_string(i + 1);
        if (SceneObject* o = child(child(&root, name), "Zone"))
            found.push_back({alongRoad(data.road, stop.zone.position), o, 0.0f});
    }
    if (data.finalStop)
        if (SceneObject* o = child(child(&root, "FinalStop"), "Zone"))
            // The final stop is the end of the route, wherever it lies along it.
            found.push_back({std::numeric_limits<float>::max(), o, 0.0f});
    std::stable_sort(found.begin(), found.end(),
                     [](const Target& a, const Target& b) { return a.along < b.along; });
    for (const Target& t : found) {
        guide.targets.push_back(t.object);
        guide.reachRadius.push_back(t.radius);
        guide.roadHeading.push_back(headingAt(t.along));
    }
}

// The level's road on the map, fitted into it north up.
void addMap(RouteGuide::Level& guide, const LevelData& data, UiFactory& ui, SceneObject& map) {
    if (data.road.points.empty()) return;
    Vector2 lo{data.road.points.front().x, data.road.points.front().z}, hi = lo;
    for (const Vector3& p : data.road.points) {
        lo = glm::min(lo, Vector2{p.x, p.z});
        hi = glm::max(hi, Vector2{p.x, p.z});
    }
    const Vector2 span = glm::max(hi - lo, Vector2{1, 1});
    const Vector2 room = kMapSize - Vector2{2 * kMapPadding, 2 * kMapPadding};
    guide.mapScale = std::min(room.x / span.x, room.y / span.y);
    guide.mapOrigin = kMapCentre - (lo + hi) * 0.5f * guide.mapScale;
    SceneObject& route = ui.group(&map, "Route" + std::to_string(data.number));
    auto onMap = [&](const Vector3& p) { return guide.mapOrigin + Vector2{p.x, p.z} * guide.mapScale; };
    float length = 0;
    for (size_t i = 1; i < data.road.points.size(); ++i)
        length += glm::length(data.road.points[i] - data.road.points[i - 1]);
    for (int i = 0; i < kRouteDots; ++i) {
        const float s = length * static_cast<float>(i) / static_cast<float>(kRouteDots - 1);
        Image& dot =
            ui.image(&route, "Road", onMap(pointAlong(data.road, s)), {4, 4}, rgb(230, 230, 230, 200));
        dot.setRaycastTarget(false);
    }
    for (const StopData& stop : data.stops) {
        Image& dot = ui.image(&route, "Stop", onMap(stop.zone.position), {7, 7}, rgb(255, 220, 80));
        dot.setRaycastTarget(false);
    }
    if (data.finalStop) {
        Image& dot = ui.image(&route, "End", onMap(data.finalStop->position), {9, 9}, rgb(240, 90, 60));
        dot.setRaycastTarget(false);
    }
    route.setActive(false);
    guide.mapRoute = &route;
}

// The places RESET puts the bus back on: where the level starts, and on the lane at each
// checkpoint, facing the way the road goes on.
BlockedHelp::Level resumePlaces(const LevelData& data, SceneObject& root) {
    BlockedHelp::Level level;
    level.root = &root;
    level.start = {data.busStart.position, data.busStart.yawDegrees};
    for (size_t i = 0; i < data.checkpoints.size(); ++i) {
        const CheckpointData& c = data.checkpoints[i];
        SceneObject* o = c.animated ? nullptr : child(&root, "CheckPoint" + std::to_string(i + 1));
        if (!o) continue;
        const float s = alongRoad(data.road, c.zone.center);
        Vector3 way = pointAlong(data.road, s + 1) - pointAlong(data.road, s - 1);
        way.y = 0;
        if (glm::length(way) < 1e-3f) continue;
        way = glm::normalize(way);
        const Vector3 lane = pointAlong(data.road, s) + Vector3{way.z, 0, -way.x} * (data.road.width * 0.25f);
        level.checkpoints.emplace_back(o);
        level.atCheckpoint.push_back(
            {lane + Vector3{0, data.busStart.position.y, 0}, std::atan2(way.x, way.z) * Mathf::kRad2Deg});
    }
    return level;
}

// The prompt for a bus stuck against something, over the middle of the driving controls.
void buildBlockedHelp(Scene& scene, UiFactory& ui, const GameContent& content, SceneObject& levelsParent,
                      SceneObject& drivingHud) {
    BlockedHelp& help = scene.createObject("BlockedHelp").addComponent<BlockedHelp>();
    for (const LevelData& data : content.levels) {
        SceneObject* root = levelsParent.findChild("Level" + std::to_string(data.number));
        if (root && !data.truck) help.levels.push_back(resumePlaces(data, *root));
    }
    // Over the road, on the panels' layer, clear of the driving buttons the thumbs are on.
    ui.setDrawOrder(10);
    SceneObject& prompt =
        ui.panel(&drivingHud, "BlockedPrompt", {640, 420}, {560, 150}, rgb(20, 30, 45, 210));
    ui.text(&prompt, "BlockedText", "Stuck? Hold R to reverse, or tap RESET", {640, 458}, {520, 40}, 26);
    Button& reset = ui.button(&prompt, "ResetBtn", "RESET", {640, 386}, {200, 64});
    ui.setDrawOrder(0);
    reset.onClick.add(bind(&help, &BlockedHelp::ResetBus));
    prompt.setActive(false);
    help.prompt = &prompt;
    help.drivingControls = &drivingHud;
}

}  // namespace

void GuideBuilder::build(Scene& scene, UiFactory& ui, const GameContent& content, SceneObject& levelsParent,
                         SceneObject& drivingHud, SceneObject* pausePanel) {
    RouteGuide& guide = scene.createObject("RouteGuide").addComponent<RouteGuide>();

    SceneObject& hud = ui.group(&drivingHud, "GuideHud");
    Image& arrow = ui.image(&hud, "GuideArrow", {60, 510}, {56, 56}, rgb(255, 200, 60), "arrowup");
    arrow.setRaycastTarget(false);
    UiText& distance = ui.text(&hud, "GuideDistance", "", {165, 510}, {140, 36}, 26);
    distance.setAlignment(TextAlignment::Left);
    SceneObject& map = ui.panel(&hud, "GuideMap", kMapCentre, kMapSize, rgb(20, 30, 45, 170));
    Image& mapBack = *map.getComponent<Image>();
    mapBack.setRaycastTarget(false);
    // The three hold on to the top-left corner together, under the level caption, so they keep
    // their places to each other on any screen shape.
    for (UiElement* e : {static_cast<UiElement*>(&arrow), static_cast<UiElement*>(&distance),
                         static_cast<UiElement*>(&mapBack)})
        e->setAnchor(UiAnchor::TopLeft);

    for (const LevelData& data : content.levels) {
        SceneObject* root = levelsParent.findChild("Level" + std::to_string(data.number));
        if (!root || data.truck) continue;
        RouteGuide::Level level;
        level.root = root;
        addTargets(level, data, *root);
        addMap(level, data, ui, map);
        guide.levels.push_back(std::move(level));
    }
    Image& target = ui.image(&map, "GuideTarget", kMapCentre, {11, 11}, rgb(255, 140, 0));
    target.setRaycastTarget(false);
    Image& bus = ui.image(&map, "GuideBus", kMapCentre, {11, 11}, rgb(80, 170, 255));
    bus.setRaycastTarget(false);

    guide.hud = &hud;
    guide.arrow = &arrow;
    guide.distanceText = &distance;
    guide.busDot = &bus;
    guide.targetDot = &target;
    buildBlockedHelp(scene, ui, content, levelsParent, drivingHud);

    if (!pausePanel) return;
    // The switch sits right of the pause panel's buttons, on the panel's layer.
    ui.setDrawOrder(10);
    ui.text(pausePanel, "GuideLabel", "GUIDE", {945, 445}, {120, 30}, 22);
    SceneObject& switchObject = scene.createObject("GuideToggle", pausePanel);
    Toggle& toggle = switchObject.addComponent<Toggle>();
    toggle.setRect({945, 395}, {56, 56});
    toggle.setDrawOrder(10);
    toggle.onValueChanged.add(bind(&guide, &RouteGuide::setShown));
    guide.toggle = &toggle;
    ui.setDrawOrder(0);
}

}  // namespace br
