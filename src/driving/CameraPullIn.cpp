#include "driving/CameraPullIn.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ClearLine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace br {

namespace {

// How far the line may be lifted over the target's own body, and in what steps, metres.
constexpr float kLiftStep = 0.75f;
constexpr float kMaxLift = 9.0f;

// Metres from `from` towards `to` before the line is out of every solid box of `own`, grown by
// `margin`, for good (0 when it never meets them). The line starts inside a bus it trails, so
// this is worked out from the boxes themselves rather than by rays, which do not see a box from
// inside.
float insideRun(const SceneObject* own, const Vector3& from, const Vector3& to, float margin) {
    if (!own) return 0;
    const float length = glm::length(to - from);
    if (length < 1e-4f) return 0;
    float run = 0;
    for (const BoxCollider* box : own->getComponentsInChildren<BoxCollider>()) {
        if (box->isTrigger() || !box->enabled()) continue;
        const Transform& t = box->transform();
        const Vector3 a = t.inverseTransformPoint(from) - box->center();
        const Vector3 d = t.inverseTransformPoint(to) - box->center() - a;
        const Vector3 half = box->size() * 0.5f + Vector3(margin);
        float enter = 0, exit = 1;
        for (int i = 0; i < 3 && enter <= exit; ++i) {
            if (std::abs(d[i]) < 1e-9f) {
                if (std::abs(a[i]) > half[i]) exit = -1;
                continue;
            }
            float lo = (-half[i] - a[i]) / d[i], hi = (half[i] - a[i]) / d[i];
            if (lo > hi) std::swap(lo, hi);
            enter = std::max(enter, lo);
            exit = std::min(exit, hi);
        }
        if (enter <= exit) run = std::max(run, exit * length);
    }
    return run;
}

}  // namespace

Vector3 CameraPullIn::place(Engine& engine, const Vector3& pivot, const Vector3& wanted,
                            const SceneObject* target, float dt) {
    m_pulled = false;
    PhysicsWorld* world = engine.service<PhysicsWorld>();
    if (!world || glm::length(wanted - pivot) < 1e-3f) return wanted;
    const float step = std::max(dt, 0.0f);
    // The whole body the target rides on is looked through, not only the target itself.
    const SceneObject* own = target;
    if (target)
        if (const Rigidbody* body = target->getComponentInParent<Rigidbody>()) own = &body->object();

    // The lowest line, from where it was last frame coming gently down, on which the camera can
    // stand clear of what is in the way without being inside its own body.
    float lift = m_reach < 0 ? 0 : std::max(0.0f, m_lift - easeOutSpeed * step);
    Vector3 to = wanted;
    float clear = 0, inside = 0;
    for (;;) {
        to = wanted + Vector3(0, lift, 0);
        clear = ClearLine::distance(*world, pivot, to, radius, own);
        inside = insideRun(own, pivot, to, radius);
        if (clear >= inside || lift >= kMaxLift) break;
        lift = std::min(kMaxLift, lift + kLiftStep);
    }
    m_lift = lift;
    if (clear < inside) {
        // No line past what is in the way leaves the body in the open (a wall right beside the
        // bus): the camera goes up over the middle of its body instead, looking down on it.
        const Vector3 up(0, std::max(wanted.y - pivot.y, 0.0f) + kMaxLift, 0);
        const float roof = insideRun(own, pivot, pivot + up, radius);
        const float overhead = ClearLine::distance(*world, pivot, pivot + up, radius, own);
        if (overhead >= roof) {
            m_pulled = true;
            return pivot + glm::normalize(up) * std::min(overhead, std::max(roof, wanted.y - pivot.y));
        }
    }
    const float full = glm::length(to - pivot);

    // In at once, out gently: a camera that jumps back out through a gate post would flicker.
    if (m_reach < 0 || clear < m_reach)
        m_reach = clear;
    else
        m_reach = std::min(clear, m_reach + easeOutSpeed * step);
    m_reach = std::min(m_reach, full);
    Vector3 at = to;
    if (m_reach < full - 1e-3f) {
        const float reach = std::max({m_reach, inside, std::min(minimumReach, full)});
        at = pivot + (to - pivot) / full * std::min(reach, full);
        m_pulled = true;
    }
    m_pulled = m_pulled || lift > 0;

    if (groundClearance > 0) {
        const float below = ClearLine::distance(*world, at, at - Vector3(0, groundClearance, 0), 0.05f, own);
        if (below < groundClearance) {
            at.y += groundClearance - below;
            m_pulled = true;
        }
    }
    return at;
}

}  // namespace br
