#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshRenderer.h"

namespace br {

class Vehicle;

/// Lights a vehicle's lamps from how it is driven, read each frame from the demands its Vehicle
/// (on the same object) was last given: the brake lamps while it brakes, and the indicators on
/// the side it turns to blinking while it steers harder than `steerThreshold`. A lit lamp wears
/// its bright colour and gives off light (its material's emission); an unlit one its dim colour.
class BusLights : public Component {
  public:
    std::vector<Ref<MeshRenderer>> brakeLamps;
    std::vector<Ref<MeshRenderer>> leftIndicators;
    std::vector<Ref<MeshRenderer>> rightIndicators;
    /// Steering demand (0 … 1 either way) beyond which the indicators blink.
    float steerThreshold = 0.5f;
    /// Brake or handbrake demand (0 … 1) from which the brake lamps light.
    float brakeThreshold = 0.05f;
    /// Seconds of game time of one blink, on and off.
    float blinkSeconds = 0.7f;
    Color brakeLit{1.0f, 0.1f, 0.06f, 1};
    Color brakeDim{0.42f, 0.05f, 0.04f, 1};
    Color indicatorLit{1.0f, 0.62f, 0.08f, 1};
    Color indicatorDim{0.45f, 0.27f, 0.06f, 1};

    /// What the lamps show now.
    bool brakeLampsLit() const { return m_brake; }
    bool leftIndicatorLit() const { return m_left; }
    bool rightIndicatorLit() const { return m_right; }

    void onWake() override;
    void onFrame() override;

  private:
    void show(const std::vector<Ref<MeshRenderer>>& lamps, bool lit, const Color& on, const Color& off);

    Ref<Vehicle> m_vehicle;
    bool m_brake = false, m_left = false, m_right = false;
    // Game seconds the indicators have been blinking: the first blink lights at once.
    float m_blinking = 0;
};

}  // namespace br
