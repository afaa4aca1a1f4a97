#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

class UiElement;
struct PointerEvent;

/// The draggable on-screen steering wheel. Turning the finger around the wheel's centre turns
/// it up to `maximumSteeringAngle` either way; let go, it springs back to the middle.
class SteeringWheel : public Component {
  public:
    /// The wheel graphic that receives touches.
    Ref<UiElement> UI_Element;
    /// Not used by the logic.
    Ref<SceneObject> carSteering;
    /// What is turned on screen (the graphic's rectangle), taken at start.
    Ref<UiElement> rectT;
    /// Centre of the wheel on screen.
    Vector2 centerPoint{0, 0};
    /// Largest turn either way, degrees.
    float maximumSteeringAngle = 50;
    /// Return-to-centre speed of a released wheel, degrees per second.
    float wheelReleasedSpeed = 200;
    /// Current turn, degrees; positive is clockwise (right).
    float wheelAngle = 0;
    /// Finger angle at the previous touch event, degrees.
    float wheelPrevAngle = 0;
    bool wheelBeingHeld = false;

    /// Touches closer than this to the centre do not turn the wheel, screen units.
    static constexpr float kDeadRadius = 20;

    /// The turn as -1 (full left) .. +1 (full right).
    float GetClampedValue() const {
        return maximumSteeringAngle != 0 ? wheelAngle / maximumSteeringAngle : 0;
    }
    float GetAngle() const { return wheelAngle; }
    void PressEvent(const PointerEvent& event);
    void DragEvent(const PointerEvent& event);
    void ReleaseEvent(const PointerEvent& event);
    /// Registers the press, drag and release handlers on the wheel graphic.
    void InitEventsSystem();
    /// Takes the wheel's screen centre from its rectangle.
    void UpdateRect();

    void onFirstFrame() override;
    void onFrame() override;

  private:
    float fingerAngle(const Vector2& point) const;
    bool m_listening = false;
};

}  // namespace br
