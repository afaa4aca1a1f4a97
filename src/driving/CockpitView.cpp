#include "driving/CockpitView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/InputState.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/TouchPad.h"
#include "platform/ui/UiSystem.h"

namespace br {

void CockpitView::onFrame() {
    const bool seated = eye && eye->activeInHierarchy();
    if (cockpit && cockpit->activeSelf() != seated) cockpit->setActive(seated);
    if (lookPad && lookPad->object().activeSelf() != seated) lookPad->object().setActive(seated);
    if (driver)
        for (MeshRenderer* body : driver->getComponentsInChildren<MeshRenderer>(true))
            body->setEnabled(!seated);
    if (!seated) {
        m_yaw = 0;
        return;
    }

    // Looking round from the seat: the drag turns the head, and it comes back once let go.
    const float dt = time().realDeltaTime;
    float drag = 0;
    if (UiSystem* ui = UiSystem::of(engine())) drag = ui->axes().get(kLookAxis);
    // The right stick points the head: full over is as far round as the driver turns.
    const float stick = engine().input().axis(InputAxes::kRightStickX);
    if (lookPad && lookPad->held()) {
        m_yaw = std::clamp(m_yaw + drag * kDegreesPerUnit, -kMaxLook, kMaxLook);
    } else if (stick != 0) {
        m_yaw = Mathf::moveTowards(m_yaw, std::clamp(stick, -1.0f, 1.0f) * kMaxLook, kStickTurnSpeed * dt);
    } else {
        m_yaw *= std::pow(kSpringBack, dt);
        if (std::abs(m_yaw) < 0.05f) m_yaw = 0;
    }
    eye->transform().setLocalRotation(Quat::euler(eyePitch, m_yaw, 0));

    if (needle)
        if (const Rigidbody* body = object().getComponent<Rigidbody>()) {
            m_kph = glm::length(body->velocity()) * 3.6f;
            needle->transform().setLocalRotation(Quat::euler(0, 0, -m_kph));
        }
}

}  // namespace br
