#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

class TouchPad;

/// The driver's seat, on the bus: while the inside camera is on it shows the cockpit (dashboard,
/// speedometer, windscreen frame, side mirrors and their cameras), turns the needle with the
/// speed, and lets the player look left and right from the seat with a drag on the free part of
/// the screen or a game controller's right stick; the view springs back to the road when the
/// finger or the stick lets go.
class CockpitView : public Component {
  public:
    /// Axes the look pad writes; nothing else reads them.
    static constexpr const char* kLookAxis = "CockpitLookX";
    static constexpr const char* kLookAxisY = "CockpitLookY";
    /// Degrees the view turns per axis unit of drag.
    static constexpr float kDegreesPerUnit = 4.0f;
    /// Farthest the driver turns their head, degrees either way.
    static constexpr float kMaxLook = 110.0f;
    /// Degrees per second the view turns towards where the right stick points.
    static constexpr float kStickTurnSpeed = 240.0f;
    /// How quickly the view comes back once let go: the share of the turn left after a second.
    static constexpr float kSpringBack = 0.01f;

    /// How far the driver's eye looks down at the road, degrees.
    static constexpr float kEyePitch = 8.0f;

    /// The inside camera, at the driver's eye; its pitch is kept, its yaw is the look.
    Ref<SceneObject> eye;
    float eyePitch = kEyePitch;
    /// What shows only from the seat: the cockpit and the mirror cameras.
    Ref<SceneObject> cockpit;
    /// Turns about its own forward axis: upright at 0 km/h, a degree clockwise per km/h.
    Ref<SceneObject> needle;
    /// The driver figure: the player is in its seat, so it is not drawn from there.
    Ref<SceneObject> driver;
    /// The look pad of the driving HUD (shown with the inside view).
    Ref<TouchPad> lookPad;

    /// The look's turn now, degrees (positive: to the right).
    float lookYaw() const { return m_yaw; }
    /// The speed the needle shows, km/h.
    float needleKph() const { return m_kph; }

    void onFrame() override;

  private:
    float m_yaw = 0;
    float m_kph = 0;
};

}  // namespace br
