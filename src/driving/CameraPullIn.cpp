#include "driving/CameraPullIn.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/ClearLine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace br {

Vector3 CameraPullIn::place(Engine& engine, const Vector3& pivot, const Vector3& wanted,
                            const SceneObject* target, float dt) {
    m_pulled = false;
    PhysicsWorld* world = engine.service<PhysicsWorld>();
    const float full = glm::length(wanted - pivot);
    if (!world || full < 1e-3f) return wanted;
    // The whole body the target rides on is looked through, not only the target itself.
    const SceneObject* own = target;
    if (target)
        if (const Rigidbody* body = target->getComponentInParent<Rigidbody>()) own = &body->object();
    const float clear = ClearLine::distance(*world, pivot, wanted, radius, own);
    // In at once, out gently: a camera that jumps back out through a gate post would flicker.
    if (m_reach < 0 || clear < m_reach)
        m_reach = clear;
    else
        m_reach = std::min(clear, m_reach + easeOutSpeed * std::max(dt, 0.0f));
    m_reach = std::min(m_reach, full);
    if (m_reach >= full - 1e-3f) return wanted;
    m_pulled = true;
    const float reach = std::max(m_reach, std::min(minimumReach, full));
    return pivot + (wanted - pivot) / full * reach;
}

}  // namespace br
