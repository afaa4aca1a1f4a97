/*
 * Passes collider switches and setter changes to the physics world, which rebuilds shapes later,
 * at its next sync.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/Rigidbody.h"

namespace br {

Collider::~Collider() {
    // Notice is off because the derived part is already destroyed here, so no handler may be given
    // this collider and shape() can't be called.
    if (m_world) m_world->impl().removeCollider(*this, false);
}

void Collider::setTrigger(bool trigger) {
    if (trigger == m_isTrigger) return;
    m_isTrigger = trigger;
    shapeChanged();
}

void Collider::setCenter(const Vector3& center) {
    m_center = center;
    shapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!m_world) return nullptr;
    auto& impl = m_world->impl();
    detail::ColliderSlot* slot = impl.colliderSlot(m_id);
    // Switched on since the last step: work out where it belongs now.
    if (slot && (!slot->placed || impl.ownershipDirty)) {
        impl.sync();
        // sync can run trigger-left handlers that remove colliders, so the slot is looked up
        // again.
        slot = impl.colliderSlot(m_id);
    }
    if (!slot || !slot->ownerBody) return nullptr;
    detail::BodySlot* body = impl.bodySlot(slot->ownerBody);
    return body ? body->rigidbody : nullptr;
}

void Collider::shapeChanged() {
    if (m_world) m_world->impl().colliderChanged(*this);
}

void Collider::onSwitchOn() {
    if (m_world) return;
    if (PhysicsWorld* world = engine().service<PhysicsWorld>()) world->impl().addCollider(*this);
}

void Collider::onSwitchOff() {
    if (m_world) m_world->impl().removeCollider(*this);
}

}  // namespace br
