/*
 * Swings door leaves towards the animator's flag: a linear amount advances each frame, and the
 * hinges are turned only when it changes.
 */
#include "driving/BusDoors.h"

#include "platform/animation/Animator.h"
#include "platform/core/Transform.h"

namespace br {

void BusDoors::onWake() {
    m_animator = object().getComponent<Animator>();
    // Starts at the flag's state, without a swing.
    m_open = wantsOpen() ? 1.0f : 0.0f;
    pose();
}

bool BusDoors::wantsOpen() const {
    return m_animator && m_animator->getBool("isOpen");
}

void BusDoors::onFrame() {
    const float target = wantsOpen() ? 1.0f : 0.0f;
    if (m_open == target) return;
    // A duration of zero or less moves the doors fully in one frame.
    const float step = secondsToOpen > 0 ? time().deltaTime / secondsToOpen : 1.0f;
    m_open = Mathf::moveTowards(m_open, target, step);
    pose();
}

void BusDoors::pose() {
    // Smoothstep: a leaf starts and stops gently, as a door on its ram does.
    const float eased = m_open * m_open * (3 - 2 * m_open);
    for (const Leaf& leaf : leaves)
        if (leaf.hinge) leaf.hinge->transform().setLocalRotation(Quat::euler(0, leaf.openYaw * eased, 0));
}

}  // namespace br
