/*
 * Turns level data into plans for the autopilot and builds the pilot that holds them. planFor()
 * copies one level's road, stops, water and truck pens into a plan; create() runs it over every
 * level of the content, sets the goal and button names, and asks the engine to keep the object
 * alive.
 */
#include "autoplay/AutopilotSetup.h"

#include "content/GameContent.h"
#include "content/GamePlayScene.h"
#include "content/LevelBuilder.h"
#include "content/LevelData.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace br {
namespace {

// Fills only what a parking zone can tell. The fuel station, passenger count and final-stop flag
// keep their defaults until planFor() sets them.
AutopilotStop stopFrom(const ParkingZone& zone, std::string name) {
    AutopilotStop stop;
    stop.zoneName = std::move(name);
    stop.zonePart = LevelBuilder::kZoneName;
    stop.position = zone.position;
    stop.yawDegrees = zone.yawDegrees;
    stop.size = zone.size;
    stop.dwellSeconds = zone.dwellSeconds;
    return stop;
}

}  // namespace

AutopilotPlan AutopilotSetup::planFor(const LevelData& level) {
    AutopilotPlan plan;
    plan.level = level.number;
    plan.road = level.road.points;
    plan.roadWidth = level.road.width;
    for (size_t i = 0; i < level.stops.size(); ++i) {
        // The index picks both the zone and its name, so the two must come from the same position
        // in the level's list.
        AutopilotStop stop = stopFrom(level.stops[i].zone, LevelBuilder::stopName(level, i));
        stop.fuelStation = level.stops[i].fuelStation;
        stop.passengers = level.stops[i].passengersToPick;
        plan.stops.push_back(std::move(stop));
    }
    // Added after the loop so it ends the list: with two ordinary stops it becomes entry 2.
    if (level.finalStop) {
        AutopilotStop last = stopFrom(*level.finalStop, LevelBuilder::kFinalStopName);
        last.finalStop = true;
        plan.stops.push_back(std::move(last));
    }
    for (const Box& w : level.water)
        plan.water.push_back({w.center, w.size, w.yawDegrees});
    if (level.truck) {
        const auto area = [](const Box& b) { return AutopilotArea{b.center, b.size, b.yawDegrees}; };
        plan.truck = AutopilotTruckRun{LevelBuilder::kPickUpName, LevelBuilder::kDropOffName,
                                       area(level.truck->pickUp), area(level.truck->dropOff)};
    }
    return plan;
}

Autopilot& AutopilotSetup::create(Engine& engine, const GameContent& content, AutopilotGoal goal) {
    SceneObject& root = engine.createObject(kObjectName);
    Autopilot& pilot = root.addComponent<Autopilot>();
    pilot.goal = goal;
    // These names are matched by position, so their order must follow the fields of the HUD
    // struct.
    pilot.hud = {GamePlayScene::kRaceButton, GamePlayScene::kBrakeButton, GamePlayScene::kLeftButton,
                 GamePlayScene::kRightButton, GamePlayScene::kButtonSchemeButton};
    pilot.truckHud = {GamePlayScene::kTruckGasButton, GamePlayScene::kTruckBrakeButton,
                      GamePlayScene::kTruckLeftButton, GamePlayScene::kTruckRightButton, ""};
    for (const LevelData& level : content.levels)
        pilot.plans.emplace_back(planFor(level));
    engine.keepAlive(root);
    return pilot;
}

}  // namespace br
