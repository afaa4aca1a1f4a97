#include "driving/CameraBlend.h"

#include "platform/core/Transform.h"

namespace br {

void CameraBlend::onSwitchOn() {
    if (m_done || !from) return;
    m_done = true;
    m_fromPosition = from->transform().position();
    m_fromRotation = from->transform().rotation();
    m_elapsed = 0;
    m_blending = true;
    m_ownPosition = transform().position();
    m_ownRotation = transform().rotation();
}

void CameraBlend::onFrame() {
    if (!m_blending) return;
    transform().setPositionAndRotation(m_ownPosition, m_ownRotation);
}

void CameraBlend::onAfterFrame() {
    if (!m_blending) return;
    m_ownPosition = transform().position();
    m_ownRotation = transform().rotation();
    m_elapsed += time().deltaTime;
    const float k = seconds > 0 ? Mathf::clamp01(m_elapsed / seconds) : 1;
    if (k >= 1) {
        m_blending = false;
        return;
    }
    // Smooth start and end.
    const float s = k * k * (3 - 2 * k);
    transform().setPositionAndRotation(lerp(m_fromPosition, m_ownPosition, s),
                                       Quat::slerp(m_fromRotation, m_ownRotation, s));
}

}  // namespace br
