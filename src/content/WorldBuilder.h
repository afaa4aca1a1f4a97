#pragma once

namespace br {

class Scene;
class GameManager;
struct GameContent;

/// Builds the world around the routes into the gameplay scene: each level's surroundings from its
/// data (ground, roadside rows, landmarks and their motion), the pedestrians' behaviour, the
/// weather zones and their controls, scrolling water, the animal-truck levels (herds, roaming
/// animals, the cowboy, the animal points) and the cut scenes' camera shots. It runs after the
/// rest of the scene is built and works on the objects the other builders made.
class WorldBuilder {
  public:
    static void build(Scene& scene, GameManager& gm, const GameContent& content);

    /// Name of the object whose weather controller the alert buttons call.
    static constexpr const char* kWeatherControlsName = "WeatherControls";
    /// Buttons on the rain and snow alerts that turn the weather on or off.
    static constexpr const char* kRainButtonName = "RainBtn";
    static constexpr const char* kSnowButtonName = "SnowBtn";
    /// Their captions: what a press does, by whether that weather is falling.
    static constexpr const char* kRainStartCaption = "LET IT RAIN";
    static constexpr const char* kRainStopCaption = "STOP THE RAIN";
    static constexpr const char* kSnowStartCaption = "LET IT SNOW";
    static constexpr const char* kSnowStopCaption = "STOP THE SNOW";
    /// Texture offset units per second of the water surfaces.
    static constexpr float kWaterScrollSpeed = 0.05f;
};

}  // namespace br
