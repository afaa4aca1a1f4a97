#pragma once

#include <cstddef>
#include <string>

#include "gameplay/EnvironmentInterectorController.h"

namespace br {

class Scene;
class SceneObject;
struct LevelData;

/// Builds one level's own objects from its data, under the level's child of "LevelsParent":
/// the road with its markings and roadside scenery, stops with shelters, zone markings and the
/// arrow of the heading the bus must face, waiting passengers, the final stop, checkpoints,
/// water, obstacles, the cut-scene trigger, weather zones and walking pedestrians.
/// The level object starts switched off; the gameplay controller switches on the level played.
class LevelBuilder {
  public:
    static SceneObject& build(Scene& scene, SceneObject& levelsParent, const LevelData& level);

    /// Name of the object of stop `index` (from 0) of a level, and of its final stop. Each holds
    /// its zone (the trigger, switched off once the stop is done) as the child named kZoneName.
    static std::string stopName(const LevelData& level, size_t index);
    static constexpr const char* kFinalStopName = "FinalStop";
    static constexpr const char* kZoneName = "Zone";
    /// Names of a truck level's two pens (its animal points) on the route.
    static constexpr const char* kPickUpName = "PickUp";
    static constexpr const char* kDropOffName = "DropOff";

    /// Tags the route's controllers look objects up by.
    static constexpr const char* kCheckPointTag = EnvironmentInterectorController::kCheckPointTag;
    static constexpr const char* kAnimatedCheckPointTag =
        EnvironmentInterectorController::kAnimatedCheckPointTag;
    static constexpr const char* kFinalPointTag = EnvironmentInterectorController::kFinalPointTag;
    static constexpr const char* kCutSceneTag = EnvironmentInterectorController::kCutSceneTag;
    static constexpr const char* kWaterTag = EnvironmentInterectorController::kWaterTag;
    static constexpr const char* kGameOverTag = EnvironmentInterectorController::kGameOverTag;
    static constexpr const char* kPassengerTag = EnvironmentInterectorController::kPassengerTag;
    /// Name of each stop's parking marker (the first one is the route's first marker).
    static constexpr const char* kParkingMarkerName = "ParkingPoint";
    /// Passengers' walking pace, metres per second: brisk, so they are seated before the doors close.
    static constexpr float kPassengerWalkSpeed = 3.2f;
    static constexpr const char* kAnimalPointTag = "AnimalPoint";
    static constexpr const char* kRainTag = "RainTrigger";
    static constexpr const char* kSnowTag = "SnowTrigger";
};

}  // namespace br
