/*
 * Draws a camera along a glide from another camera's pose to its own moving one. onSwitchOn stores
 * both poses, onFrame puts the camera's own pose back before it is moved again, and onAfterFrame
 * saves the resulting pose and overwrites the transform with the mix. Without that put-back the
 * blended pose would feed into the next frame's movement.
 */
#include "driving/CameraBlend.h"

#include "driving/SmoothFollow1.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/ClearLine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace br {

void CameraBlend::onSwitchOn() {
    // Without a source m_done stays unset, so a later switch-on can still blend.
    if (m_done || !from) return;
    m_done = true;
    m_fromPosition = from->transform().position();
    m_fromRotation = from->transform().rotation();
    m_elapsed = 0;
    m_blending = true;
    m_ownPosition = transform().position();
    m_ownRotation = transform().rotation();
    // Until its first frame the camera shows the view it takes over.
    transform().setPositionAndRotation(m_fromPosition, m_fromRotation);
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
    // With seconds at 1 and 0.25 elapsed, k is 0.25 and s about 0.16; a zero duration finishes at
    // once.
    const float k = seconds > 0 ? Mathf::clamp01(m_elapsed / seconds) : 1;
    // The transform already holds the camera's own pose here, so the last frame writes nothing.
    if (k >= 1) {
        m_blending = false;
        return;
    }
    // Smooth start and end.
    const float s = k * k * (3 - 2 * k);
    Vector3 at = lerp(m_fromPosition, m_ownPosition, s);
    // The glide may cut across the bus: keep it on the near side of anything solid, seen from
    // what the camera follows.
    if (const auto* follow = object().getComponent<SmoothFollow1>(); follow && follow->target) {
        const SceneObject* target = follow->target.get();
        const SceneObject* own = target;
        if (const Rigidbody* body = target->getComponentInParent<Rigidbody>()) own = &body->object();
        if (PhysicsWorld* world = engine().service<PhysicsWorld>()) {
            const Vector3 pivot = target->transform().position();
            const float full = glm::length(at - pivot);
            // Keeps the division by full away from zero when the camera sits on the pivot.
            if (full > 1e-3f) {
                const float clear = ClearLine::distance(*world, pivot, at, follow->pullIn.radius, own);
                at = pivot + (at - pivot) * (clear / full);
            }
        }
    }
    transform().setPositionAndRotation(at, Quat::slerp(m_fromRotation, m_ownRotation, s));
}

}  // namespace br
