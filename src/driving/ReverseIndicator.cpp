#include "driving/ReverseIndicator.h"

#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"

namespace br {

void ReverseIndicator::onFrame() {
    const Rigidbody* body = object().getComponent<Rigidbody>();
    const bool backwards = body && glm::dot(body->velocity(), transform().forward()) < -kReverseSpeed;
    show(backwards);
}

void ReverseIndicator::onSwitchOff() {
    // Another bus (or none) takes the HUD over: leave it as it is when going forwards.
    show(false);
}

void ReverseIndicator::show(bool on) {
    m_reversing = on;
    if (mark && mark->activeSelf() != on) mark->setActive(on);
    if (!button) return;
    if (!m_haveColour) {
        m_unlit = button->color();
        m_haveColour = true;
    }
    button->setColor(on ? kLit : m_unlit);
}

}  // namespace br
