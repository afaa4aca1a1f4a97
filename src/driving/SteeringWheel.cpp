/*
 * Turns finger movement around a screen point into a clamped wheel angle and unwinds that angle
 * once the finger lifts. At start the handlers are hooked to the graphic and its centre is
 * measured. A press stores the finger's angle, each drag adds the change since the stored one, and
 * the frame step shows the result as a rotation.
 */
#include "driving/SteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Bind.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiElement.h"

namespace br {

void SteeringWheel::onFirstFrame() {
    rectT = UI_Element;
    InitEventsSystem();
    UpdateRect();
}

void SteeringWheel::InitEventsSystem() {
    if (!UI_Element || m_listening) return;
    SceneObject& graphic = UI_Element->object();
    PointerEvents* events = graphic.getComponent<PointerEvents>();
    if (!events) events = &graphic.addComponent<PointerEvents>();
    events->onDown.add(bind(this, &SteeringWheel::PressEvent));
    events->onDrag.add(bind(this, &SteeringWheel::DragEvent));
    events->onUp.add(bind(this, &SteeringWheel::ReleaseEvent));
    m_listening = true;
}

void SteeringWheel::UpdateRect() {
    if (!rectT) return;
    // The middle of the screen rectangle that holds the wheel's four corners.
    auto corners = rectT->screenCorners();
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    centerPoint = {lo.x + (hi.x - lo.x) / 2, lo.y + (hi.y - lo.y) / 2};
}

// Runs from 0 at the top to 180 at the bottom on both sides, so DragEvent has to supply the sign.
float SteeringWheel::fingerAngle(const Vector2& point) const {
    Vector2 d = point - centerPoint;
    float len = glm::length(d);
    if (len < 1e-6f) return 0;
    // Unsigned angle between the screen's up and the finger.
    float c = std::clamp(d.y / len, -1.0f, 1.0f);
    return std::acos(c) * Mathf::kRad2Deg;
}

void SteeringWheel::PressEvent(const PointerEvent& event) {
    wheelBeingHeld = true;
    wheelPrevAngle = fingerAngle(event.position);
}

void SteeringWheel::DragEvent(const PointerEvent& event) {
    const Vector2 p = event.position;
    float a = fingerAngle(p);
    if (glm::length(p - centerPoint) > kDeadRadius) {
        // On the right a growing angle is clockwise: 80 to 90 adds 10. On the left the same change
        // subtracts 10.
        if (p.x > centerPoint.x)
            wheelAngle += a - wheelPrevAngle;
        else
            wheelAngle -= a - wheelPrevAngle;
    }
    wheelAngle = std::clamp(wheelAngle, -maximumSteeringAngle, maximumSteeringAngle);
    // Stored inside the dead radius too, so leaving it causes no jump.
    wheelPrevAngle = a;
}

void SteeringWheel::ReleaseEvent(const PointerEvent& event) {
    DragEvent(event);
    wheelBeingHeld = false;
}

void SteeringWheel::onFrame() {
    if (!wheelBeingHeld && !Mathf::approximately(wheelAngle, 0)) {
        float d = wheelReleasedSpeed * time().deltaTime;
        // The last step lands on 0 instead of swinging past: at 200 degrees per second a 0.02 s
        // frame moves 4, so 3 becomes 0.
        if (d > std::fabs(wheelAngle))
            wheelAngle = 0;
        else
            wheelAngle += wheelAngle > 0 ? -d : d;
    }
    if (UI_Element) UI_Element->transform().setLocalEulerAngles({0, 0, -wheelAngle});
}

}  // namespace br
