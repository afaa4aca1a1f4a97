#pragma once

#include "platform/core/Component.h"

namespace br {

class SceneObject;

/// A weather zone on the route. Its object's tag says what it announces: "SnowTrigger" shows the
/// snow alert and "RainTrigger" the rain alert when the player drives in. Its two enablers turn
/// the snowfall or the rain on or off, with the sky, the light and the rain sound; they work on
/// the gameplay controller's weather objects, so any zone's controller serves.
class WeatherController : public Component {
  public:
    static constexpr const char* kSnowTag = "SnowTrigger";
    static constexpr const char* kRainTag = "RainTrigger";
    /// Game seconds a zone's alert stays up when its button is not tapped.
    static constexpr double kAlertSeconds = 8;

    /// Shows this zone's alert, which goes again after `kAlertSeconds`.
    void onTriggerEntered(Collider& other) override;
    /// Hides the alert this zone shows (scheduled by name).
    void HideAlert();

    /// Hides the snow alert and flips the snowfall; sky and ambient light follow it.
    void SnowFallEnabler();
    /// Hides the rain alert and flips the rain; sky and rain sound follow it.
    void RainEnabler();

    BR_METHODS(WeatherController, SnowFallEnabler, RainEnabler, HideAlert)

    /// Switches `object` on when it is not active in the hierarchy, else off.
    static void toggle(SceneObject* object);
};

}  // namespace br
