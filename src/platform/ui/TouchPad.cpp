/*
 * Sums finger movement in `m_pending` between frames; `onFrame` publishes the scaled sum and
 * clears it, so each movement counts once.
 */
#include "platform/ui/TouchPad.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

namespace br {

void TouchPad::onPointerDown(const PointerEvent&) {
    m_held = true;
}

void TouchPad::onPointerDrag(const PointerEvent& event) {
    if (m_held) m_pending += event.delta;
}

void TouchPad::onPointerUp(const PointerEvent& event) {
    // Counts the release's own movement, which needs `m_held` still true.
    onPointerDrag(event);
    m_held = false;
}

void TouchPad::onSwitchOff() {
    m_held = false;
    m_pending = {0, 0};
    // Clears the axes at once, so the last movement does not linger.
    publish({0, 0});
}

void TouchPad::onFrame() {
    publish(m_pending * sensitivity);
    m_pending = {0, 0};
}

void TouchPad::publish(const Vector2& value) {
    UiSystem* ui = UiSystem::of(engine());
    if (!ui) return;
    ui->axes().set(horizontalAxis, value.x);
    ui->axes().set(verticalAxis, value.y);
}

}  // namespace br
