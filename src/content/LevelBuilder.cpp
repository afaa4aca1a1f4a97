#include "content/LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/LevelData.h"
#include "content/SceneKit.h"
#include "driving/TimerController.h"
#include "gameplay/CheckPointController.h"
#include "gameplay/PassengerController.h"
#include "gameplay/PointActivityController.h"
#include "platform/animation/Animator.h"
#include "platform/animation/PathMover.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Material.h"

namespace br {
namespace {

// Height of a checkpoint arch, metres: its beam (the top sixth) clears the tallest bus, 3.7 m.
constexpr float kArchHeight = 5.4f;

using SceneKit::rgb;

struct Looks {
    // Plain asphalt: the lines are painted on as pieces of their own, along the road's bends.
    std::shared_ptr<Material> asphalt = SceneKit::material("Road", rgb(84, 86, 92), "asphalt");
    std::shared_ptr<Material> stopSign = SceneKit::material("StopSign", rgb(255, 255, 255));
    std::shared_ptr<Material> zone = SceneKit::material("StopZone", rgb(250, 200, 40, 200), "zone");
    std::shared_ptr<Material> finalZone = SceneKit::material("FinalZone", rgb(60, 200, 90, 200), "zone");
    std::shared_ptr<Material> shelter = SceneKit::material("Shelter", rgb(40, 120, 200));
    std::shared_ptr<Material> arrow = SceneKit::material("Arrow", rgb(255, 255, 255));
    std::shared_ptr<Material> checkpoint = SceneKit::material("Checkpoint", rgb(255, 140, 0, 180));
    std::shared_ptr<Material> water = SceneKit::material("Water", rgb(40, 110, 190, 220), "water");
    std::shared_ptr<Material> hazard = SceneKit::material("Hazard", rgb(255, 255, 255));
    std::shared_ptr<Material> passenger = SceneKit::material("Passenger", rgb(200, 90, 60));
    std::shared_ptr<Material> pedestrian = SceneKit::material("Pedestrian", rgb(90, 80, 170));
    std::shared_ptr<Material> building = SceneKit::material("Building", rgb(196, 180, 150), "windows");
    std::shared_ptr<Material> tree = SceneKit::material("Tree", rgb(50, 140, 60));
    std::shared_ptr<Material> fuel = SceneKit::material("Fuel", rgb(220, 40, 40));
    std::shared_ptr<Material> pen = SceneKit::material("Pen", rgb(140, 100, 60));
};

const Looks& looks() {
    static const Looks l;
    return l;
}

float yawAlong(const Vector3& from, const Vector3& to) {
    return std::atan2(to.x - from.x, to.z - from.z) * Mathf::kRad2Deg;
}

void buildRoad(Scene& scene, SceneObject& level, const Road& road) {
    SceneObject& root = scene.createObject("Road", &level);
    for (size_t i = 0; i + 1 < road.points.size(); ++i) {
        const Vector3 a = road.points[i], b = road.points[i + 1];
        const float length = glm::length(b - a);
        const Vector3 mid = (a + b) * 0.5f;
        const float yaw = yawAlong(a, b);
        // Each stretch overlaps its neighbours by half the width so bends have no gaps.
        const float span = length + road.width * 0.5f;
        SceneObject& slab =
            SceneKit::place(scene, &root, "Segment" + std::to_string(i), {mid.x, 0.03f, mid.z}, yaw);
        MeshRenderer& surface =
            SceneKit::mesh(slab, MeshKind::Ribbon, {road.width, 1, span}, looks().asphalt);
        surface.material().setTextureScale(Material::kMainTexture, {1, span / road.width});
    }
}

void buildScenery(Scene& scene, SceneObject& level, const LevelData& data) {
    SceneObject& root = scene.createObject("Scenery", &level);
    const Road& road = data.road;
    int n = 0;
    for (size_t i = 0; i + 1 < road.points.size(); ++i) {
        const Vector3 a = road.points[i], b = road.points[i + 1];
        const float length = glm::length(b - a);
        const Vector3 dir = (b - a) / std::max(length, 0.01f);
        const Vector3 right{dir.z, 0, -dir.x};
        for (float s = 10; s < length; s += 24, ++n) {
            for (float side : {-1.0f, 1.0f}) {
                const bool isBuilding = (n + (side > 0 ? 1 : 0)) % 3 == 0;
                const float offset =
                    road.width * 0.5f + (isBuilding ? 14.0f : 6.0f) + static_cast<float>(n % 4);
                const Vector3 at = a + dir * s + right * (side * offset);
                if (distanceToRoad(road, at) < road.width * 0.5f + 4.0f) continue;
                bool wet = false;
                for (const Box& w : data.water)
                    wet = wet || glm::length(Vector2(at.x - w.center.x, at.z - w.center.z)) <
                                     std::max(w.size.x, w.size.z) * 0.75f + 4.0f;
                if (wet) continue;
                SceneObject& prop =
                    SceneKit::place(scene, &root, isBuilding ? "Building" : "Tree", at, yawAlong(a, b));
                if (isBuilding) {
                    const float h = 8.0f + static_cast<float>((n * 7) % 13);
                    SceneKit::named(prop, "building", looks().building, {10, h, 10});
                    prop.addComponent<BoxCollider>().setSize({10, h, 10});
                    prop.getComponent<BoxCollider>()->setCenter({0, h * 0.5f, 0});
                } else {
                    const float h = 6 + static_cast<float>(n % 3);
                    SceneKit::named(prop, "tree", looks().tree, {3, h, 3});
                    // The trunk stops a bus as a wall would; the crown is out of reach.
                    CapsuleCollider& trunk = prop.addComponent<CapsuleCollider>();
                    trunk.setRadius(0.45f);
                    trunk.setHeight(h);
                    trunk.setCenter({0, h * 0.5f, 0});
                }
            }
        }
    }
}

// A stop's ground marking, the arrow of the heading and the parking marker hanging over it, under
// the zone object (so they go when the zone is switched off).
void markZone(Scene& scene, SceneObject& zone, const ParkingZone& data, bool final) {
    SceneObject& marking = SceneKit::place(scene, &zone, "ZoneMarking", {0, 0.05f, 0});
    SceneKit::mesh(marking, MeshKind::Box, {data.size.z, 0.01f, data.size.x},
                   final ? looks().finalZone : looks().zone);
    SceneObject& arrow = SceneKit::place(scene, &zone, "Arrow", {0, 0.08f, 0}, 90);
    SceneKit::named(arrow, "arrow", looks().arrow, {1.6f, 0.02f, 3.0f});
    SceneObject& marker = SceneKit::place(scene, &zone, LevelBuilder::kParkingMarkerName, {0, 5, 0});
    // An upturned cone hanging over the stop points down at it.
    marker.transform().setLocalRotation(Quat::euler(180, 0, 0));
    SceneKit::named(marker, "cone", looks().checkpoint, {1.5f, 2.5f, 1.5f});
    marker.setActive(false);
}

BoxCollider& zoneTrigger(SceneObject& zone, const ParkingZone& data) {
    BoxCollider& trigger = zone.addComponent<BoxCollider>();
    trigger.setSize({data.size.z, data.size.y, data.size.x});
    trigger.setCenter({0, data.size.y * 0.5f, 0});
    trigger.setTrigger(true);
    return trigger;
}

// The shelter stands on the pavement to the right of a bus facing the heading, its length along
// the kerb and its open side to the road; it is solid. Its sign post stands at the end the bus
// comes from, showing the stop's number (0: the final stop).
void buildShelter(Scene& scene, SceneObject& stop, const ParkingZone& data, int number) {
    // The stop's own +Z looks across the road from the shelter's side, its +X along the heading.
    SceneObject& shelter = SceneKit::place(scene, &stop, "Shelter", {0, 0, -(data.size.x * 0.5f + 3.2f)}, 0);
    SceneKit::named(shelter, "shelter", looks().shelter, {4, 2.8f, 1.6f});
    BoxCollider& solid = shelter.addComponent<BoxCollider>();
    solid.setSize({4, 2.8f, 1.6f});
    solid.setCenter({0, 1.4f, 0});
    // Turned across the kerb, so its two faces look up and down the road.
    SceneObject& sign = SceneKit::place(scene, &shelter, "StopSign", {-2.7f, 0, 0.5f}, 90);
    SceneKit::named(sign, "stopsign" + std::to_string(number), looks().stopSign, {0.8f, 3.2f, 0.1f});
    BoxCollider& post = sign.addComponent<BoxCollider>();
    post.setSize({0.3f, 3.2f, 0.3f});
    post.setCenter({0, 1.6f, 0});
}

void buildPassenger(Scene& scene, SceneObject& parent, std::string name, const Vector3& at, float yaw) {
    SceneObject& figure = scene.createObject(std::move(name), &parent);
    figure.transform().setPosition(at);
    figure.transform().setRotation(Quat::euler(0, yaw, 0));
    SceneKit::named(figure, "passenger", looks().passenger, {0.5f, 1.75f, 0.35f});
    Animator& animator = SceneKit::figureAnimator(figure);
    using Test = AnimatorCondition::Test;
    animator.addStateRule({"standing", {{"isidle", Test::IsTrue}}});
    animator.addStateRule({"sitting", {{"sit", Test::IsTrue}}});
    animator.addStateRule({"walking", {{"walk", Test::IsTrue}}});
    animator.addStateRule({"standing", {}});
    // Getting up from the seat sends a seated figure out the way it came.
    animator.addStateEvent("sitting", "walking", "walkNow");
    animator.setState("standing");
    PathMover& mover = figure.addComponent<PathMover>();
    mover.setStartOnFirstFrame(false);
    mover.setSpeed(LevelBuilder::kPassengerWalkSpeed);
    mover.setEndMethod("SitNow");
    mover.addEndMethod("StopAndTurnArround");
    PassengerController& passenger = figure.addComponent<PassengerController>();
    passenger.ActiveNow = true;
    // Waits at the stop until the stop hands it a seat.
    passenger.setEnabled(false);
}

void buildStops(Scene& scene, SceneObject& level, const LevelData& data, CheckPointController& route) {
    SceneObject& root = scene.createObject("Stops", &level);
    SceneObject* fuelStop = nullptr;
    SceneObject* fuelMarker = nullptr;
    std::vector<PointActivityController*> opensFuel;
    for (size_t i = 0; i < data.stops.size(); ++i) {
        const StopData& stop = data.stops[i];
        const ParkingZone& zoneData = stop.zone;
        std::string name = LevelBuilder::stopName(data, i);
        // The zone's local right axis points along the heading the bus must face.
        SceneObject& stopObject =
            SceneKit::place(scene, &root, std::move(name), zoneData.position, zoneData.yawDegrees - 90);
        SceneObject& waiting = scene.createObject("Passengers", &stopObject);
        SceneObject& zone = scene.createObject(LevelBuilder::kZoneName, &stopObject);
        zoneTrigger(zone, zoneData);
        markZone(scene, zone, zoneData, false);
        buildShelter(scene, stopObject, zoneData, static_cast<int>(i) + 1);
        PointActivityController& activity = zone.addComponent<PointActivityController>();
        activity.PassengerToPick = stop.passengersToPick;
        activity.fuellevel = stop.fuelStation;
        activity.otherActivity = stop.opensFuelStation;
        activity.arrivalClip = AudioClip::make("stop-bell", 0.9f);
        if (stop.opensFuelStation) opensFuel.push_back(&activity);
        for (size_t p = 0; p < stop.waitingPassengers.size(); ++p)
            buildPassenger(scene, waiting, "Passenger" + std::to_string(p + 1), stop.waitingPassengers[p],
                           zoneData.yawDegrees - 90);
        if (stop.fuelStation) {
            SceneObject& pump =
                SceneKit::place(scene, &stopObject, "Pump", {0, 0, -(zoneData.size.x * 0.5f + 1.5f)});
            SceneKit::named(pump, "fuelpump", looks().fuel, {1, 2, 0.8f});
            pump.addComponent<BoxCollider>().setSize({1, 2, 0.8f});
            pump.getComponent<BoxCollider>()->setCenter({0, 1, 0});
            // Hidden until the stop that opens it has been served.
            stopObject.setActive(false);
            fuelStop = &stopObject;
            fuelMarker = zone.findChild(LevelBuilder::kParkingMarkerName);
        } else {
            route.Parkings.emplace_back(zone.findChild(LevelBuilder::kParkingMarkerName));
        }
    }
    SceneObject* finalMarker = nullptr;
    if (data.finalStop) {
        const ParkingZone& f = *data.finalStop;
        SceneObject& stopObject =
            SceneKit::place(scene, &root, LevelBuilder::kFinalStopName, f.position, f.yawDegrees - 90);
        SceneObject& zone = scene.createObject(LevelBuilder::kZoneName, &stopObject);
        zone.setTag(LevelBuilder::kFinalPointTag);
        zoneTrigger(zone, f);
        markZone(scene, zone, f, true);
        buildShelter(scene, stopObject, f, 0);
        finalMarker = zone.findChild(LevelBuilder::kParkingMarkerName);
        route.Parkings.emplace_back(finalMarker);
    }
    // A route with a fuel detour guides the player itself: the fuel stop's marker appears with
    // the fuel stop, and the final stop's once the tank is full.
    if (fuelStop) {
        route.otherActivity = true;
        for (PointActivityController* stop : opensFuel) {
            stop->fuelParking = fuelStop;
            stop->fuelCheckpoint = fuelMarker;
        }
        if (auto* pump =
                fuelStop->findDescendant(LevelBuilder::kZoneName)->getComponent<PointActivityController>())
            pump->afterfuelCheckpoint = finalMarker;
        if (fuelMarker) fuelMarker->setActive(true);
    }
}

// The checkpoint arch: two posts and a chequered beam high enough for the tallest bus to pass
// under, all solid, so the follow camera comes in under the beam instead of through it. The
// fractions place the colliders on the arch model (posts at 5 of its 5.4 m half-width, 0.4 m
// thick; the beam the top sixth of its height, 0.3 of its 0.8 m depth).
void buildArch(Scene& scene, SceneObject& arch, const Vector3& zone) {
    const Vector3 size{zone.x, std::max(zone.y, kArchHeight), zone.z};
    SceneKit::named(arch, "checkpoint", looks().checkpoint, size);
    constexpr float kHalfWidth = 5.4f, kPostX = 5.0f, kPostRadius = 0.4f;
    const float postWidth = 2 * kPostRadius / (2 * kHalfWidth) * size.x;
    for (float side : {-1.0f, 1.0f}) {
        SceneObject& post = SceneKit::place(scene, &arch, side < 0 ? "PostLeft" : "PostRight",
                                            {side * kPostX / (2 * kHalfWidth) * size.x, size.y * 0.5f, 0});
        post.addComponent<BoxCollider>().setSize({postWidth, size.y, size.z});
    }
    SceneObject& beam = SceneKit::place(scene, &arch, "Beam", {0, size.y * (11.0f / 12.0f), 0});
    beam.addComponent<BoxCollider>().setSize(
        {2 * kPostX / (2 * kHalfWidth) * size.x, size.y / 6, size.z * 0.375f});
}

void buildVolumes(Scene& scene, SceneObject& level, const LevelData& data) {
    SceneObject& root = scene.createObject("Route", &level);
    for (size_t i = 0; i < data.checkpoints.size(); ++i) {
        const CheckpointData& c = data.checkpoints[i];
        if (c.animated) {
            // The gate carries the animator; its approach volume is a child, so the gate opens as
            // the bus drives up and closes once it has gone through.
            SceneObject& gate =
                SceneKit::pose(scene, &root, "Gate" + std::to_string(i + 1),
                               {c.zone.center - Vector3(0, c.zone.size.y * 0.5f, 0), c.zone.yawDegrees});
            // A boom barrier at its own size, made for the 9 m road: stretched to the volume's
            // height its boom would hang at the camera's height, a slab across the view.
            SceneKit::named(gate, "gate", looks().checkpoint);
            Animator& animator = gate.addComponent<Animator>();
            using Test = AnimatorCondition::Test;
            animator.addStateRule({"open", {{"isGrillOn", Test::IsTrue}}});
            animator.addStateRule({"closed", {}});
            animator.setOpenWhen({{"isGrillOn", Test::IsTrue}});
            animator.setBool("isGrillOn", false);
            Box approach = c.zone;
            approach.size.z += 24;
            SceneKit::volume(scene, &gate, "Approach", approach, true, LevelBuilder::kAnimatedCheckPointTag);
            continue;
        }
        SceneObject& cp = SceneKit::volume(scene, &root, "CheckPoint" + std::to_string(i + 1), c.zone, true,
                                           LevelBuilder::kCheckPointTag);
        SceneObject& arch = SceneKit::place(scene, &cp, "Arch", {0, -c.zone.size.y * 0.5f, 0});
        buildArch(scene, arch, c.zone.size);
    }
    for (size_t i = 0; i < data.water.size(); ++i) {
        SceneObject& w = SceneKit::volume(scene, &root, "Water" + std::to_string(i + 1), data.water[i], true,
                                          LevelBuilder::kWaterTag);
        SceneObject& surface =
            SceneKit::place(scene, &w, "Surface", {0, data.water[i].size.y * 0.5f - 0.05f, 0});
        SceneKit::mesh(surface, MeshKind::Plane, {data.water[i].size.x, 1, data.water[i].size.z},
                       looks().water);
    }
    for (size_t i = 0; i < data.obstacles.size(); ++i) {
        SceneObject& o = SceneKit::volume(scene, &root, "Obstacle" + std::to_string(i + 1), data.obstacles[i],
                                          false, LevelBuilder::kGameOverTag);
        // Striped and lamp-lit: a player sees what ends the level before touching it.
        SceneKit::named(o, "hazard", looks().hazard, data.obstacles[i].size);
    }
    if (data.cutScene && data.cutScene->trigger)
        SceneKit::volume(scene, &root, "CutSceneTrigger", *data.cutScene->trigger, true,
                         LevelBuilder::kCutSceneTag);
    for (size_t i = 0; i < data.weather.size(); ++i) {
        const WeatherZone& z = data.weather[i];
        bool rain = z.kind == WeatherKind::Rain;
        SceneKit::volume(scene, &root, (rain ? "RainZone" : "SnowZone") + std::to_string(i + 1), z.zone, true,
                         rain ? LevelBuilder::kRainTag : LevelBuilder::kSnowTag);
    }
    if (data.truck) {
        SceneObject& pick = SceneKit::volume(scene, &root, LevelBuilder::kPickUpName, data.truck->pickUp,
                                             true, LevelBuilder::kAnimalPointTag);
        SceneKit::named(pick, "fence", looks().pen, data.truck->pickUp.size);
        SceneObject& drop = SceneKit::volume(scene, &root, LevelBuilder::kDropOffName, data.truck->dropOff,
                                             true, LevelBuilder::kAnimalPointTag);
        SceneKit::named(drop, "fence", looks().pen, data.truck->dropOff.size);
    }
}

void buildPedestrians(Scene& scene, SceneObject& level, const LevelData& data) {
    SceneObject& root = scene.createObject("Pedestrians", &level);
    for (size_t i = 0; i < data.pedestrians.size(); ++i) {
        const PedestrianPath& walk = data.pedestrians[i];
        SceneObject& path = scene.createObject("Path" + std::to_string(i + 1), &root);
        for (size_t p = 0; p < walk.points.size(); ++p) {
            SceneObject& point = scene.createObject("Waypoint" + std::to_string(p), &path);
            point.transform().setPosition(walk.points[p]);
        }
        SceneObject& walker = scene.createObject("Pedestrian" + std::to_string(i + 1), &root);
        walker.transform().setPosition(walk.points.front());
        SceneKit::named(walker, "pedestrian", looks().pedestrian, {0.5f, 1.75f, 0.35f});
        SceneKit::figureAnimator(walker).setState("walking");
        PathMover& mover = walker.addComponent<PathMover>();
        mover.setPath(&path);
        mover.setSpeed(walk.speed);
        mover.setEndMode(walk.loop ? PathEndMode::Loop : PathEndMode::PingPong);
    }
}

}  // namespace

std::string LevelBuilder::stopName(const LevelData& level, size_t index) {
    const bool fuel = index < level.stops.size() && level.stops[index].fuelStation;
    return (fuel ? "FuelStation" : "Stop") + std::to_string(index + 1);
}

SceneObject& LevelBuilder::build(Scene& scene, SceneObject& levelsParent, const LevelData& data) {
    SceneObject& level = scene.createObject("Level" + std::to_string(data.number), &levelsParent);
    buildRoad(scene, level, data.road);
    buildScenery(scene, level, data);
    CheckPointController& route = level.addComponent<CheckPointController>();
    buildStops(scene, level, data, route);
    TimerController& timer = level.addComponent<TimerController>();
    timer.isTime = data.timerSeconds > 0;
    if (timer.isTime) timer.time = data.timerSeconds;
    buildVolumes(scene, level, data);
    buildPedestrians(scene, level, data);
    level.setActive(false);
    return level;
}

}  // namespace br
