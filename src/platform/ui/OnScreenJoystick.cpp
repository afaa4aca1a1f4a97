/*
 * Turns a held finger's place into a deflection and copies it to the virtual axes. Press, drag,
 * release and switch-off all go through `setInput`, so `m_input` and the axes change together.
 * Without a UI system only `m_input` changes.
 */
#include "platform/ui/OnScreenJoystick.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

namespace br {

void OnScreenJoystick::setRadius(float screenUnits) {
    // Keeps the divisor in `onPointerDrag` above zero.
    m_radius = std::max(screenUnits, 1.0f);
}

Vector2 OnScreenJoystick::knobPosition() const {
    return screenCenter() + m_input * m_radius;
}

void OnScreenJoystick::onPointerDown(const PointerEvent& event) {
    m_held = true;
    onPointerDrag(event);
}

void OnScreenJoystick::onPointerDrag(const PointerEvent& event) {
    if (!m_held) return;
    Vector2 v = (event.position - screenCenter()) / m_radius;
    const float length = glm::length(v);
    // At radius 60, a drag of (90, 0) gives 1.5 and is cut to (1, 0).
    if (length > 1) v /= length;
    setInput(v);
}

void OnScreenJoystick::onPointerUp(const PointerEvent&) {
    m_held = false;
    setInput({0, 0});
}

void OnScreenJoystick::onSwitchOff() {
    // A stick hidden while held must not keep steering.
    m_held = false;
    setInput({0, 0});
}

void OnScreenJoystick::setInput(const Vector2& input) {
    m_input = input;
    UiSystem* ui = UiSystem::of(engine());
    if (!ui) return;
    ui->axes().set(horizontalAxis, input.x);
    ui->axes().set(verticalAxis, input.y);
}

}  // namespace br
