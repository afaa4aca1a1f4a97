#pragma once

#include <cstddef>
#include <string>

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

    /// Name of the zone object of stop `index` (from 0) of a level, and of its final stop.
    static std::string stopName(const LevelData& level, size_t index);
    static constexpr const char* kFinalStopName = "FinalStop";

    /// Tags the route's controllers look objects up by.
    static constexpr const char* kCheckPointTag = "CheckPoint";
    static constexpr const char* kAnimatedCheckPointTag = "checkpoint";
    static constexpr const char* kFinalPointTag = "FinalPoint";
    static constexpr const char* kCutSceneTag = "CutScene";
    static constexpr const char* kWaterTag = "Water";
    static constexpr const char* kGameOverTag = "GameOver";
    static constexpr const char* kPassengerTag = "Passenger";
    static constexpr const char* kAnimalPointTag = "AnimalPoint";
    static constexpr const char* kRainTag = "RainTrigger";
    static constexpr const char* kSnowTag = "SnowTrigger";
};

}  // namespace br
