#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiElement.h"

namespace br {

/// An on-screen stick. A finger pressed on it and dragged gives a direction: the offset from
/// the element's centre divided by `radius`, kept within the unit circle, so each axis is
/// -1..1. Letting go, or the stick being switched off, returns it to (0, 0). It can also write
/// its axes into the UI system's virtual axes under the given names.
class OnScreenJoystick : public UiElement, public PointerHandler {
  public:
    /// Drag distance for a full deflection, screen units (kept > 0).
    float radius() const { return m_radius; }
    void setRadius(float screenUnits);
    /// Virtual axes written with x and y; empty names write nothing.
    std::string horizontalAxis;
    std::string verticalAxis;

    /// Current deflection, each axis -1..1, length at most 1.
    Vector2 input() const { return m_input; }
    /// Held by a finger.
    bool held() const { return m_held; }
    /// Screen position of the knob (the centre plus the deflection times the radius).
    Vector2 knobPosition() const;

    void onPointerDown(const PointerEvent& event) override;
    void onPointerDrag(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    void onSwitchOff() override;

  private:
    void setInput(const Vector2& input);
    float m_radius = 60;
    Vector2 m_input{0, 0};
    bool m_held = false;
};

}  // namespace br
