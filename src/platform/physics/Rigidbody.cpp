/*
 * Keeps a body's settings in its own fields and forwards them to a Bullet body while it has a slot
 * in a physics world. Setters store the value first and then tell the world through bodyChanged,
 * so settings made outside a world are not lost. Velocities live in the fields without a slot and
 * are read from Bullet with one. Moves and centre of mass changes only mark the slot, leaving the
 * rest to the world.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsInternal.h"

namespace br {

using detail::fromBt;
using detail::toBt;

detail::BodySlot* detail::slotOf(const Rigidbody& body) {
    return body.m_slot;
}

Rigidbody::~Rigidbody() {
    if (m_world) m_world->impl().removeBody(*this, false);
}

void Rigidbody::onSwitchOn() {
    // A second switch-on must not add the body twice. Without a PhysicsWorld service the body
    // stays out of simulation and works from its fields.
    if (m_world) return;
    if (PhysicsWorld* world = engine().service<PhysicsWorld>()) world->impl().addBody(*this);
}

void Rigidbody::onSwitchOff() {
    if (m_world) m_world->impl().removeBody(*this);
}

void Rigidbody::setMass(float kg) {
    // The floor keeps the division by mass in the impulse methods finite when zero or a negative
    // mass is passed.
    m_mass = std::max(kg, 1e-4f);
    if (m_world) m_world->impl().bodyChanged(*this);
}

void Rigidbody::setKinematic(bool kinematic) {
    if (kinematic == m_kinematic) return;
    m_kinematic = kinematic;
    m_velocity = Vec3::zero;
    m_angularVelocity = Vec3::zero;
    if (!m_world) return;
    // Stop dead either way: a held body is released from rest.
    m_slot->body->setLinearVelocity(btVector3(0, 0, 0));
    m_slot->body->setAngularVelocity(btVector3(0, 0, 0));
    // Drops forces that addForce has accumulated but no step has used yet, which would otherwise
    // still be pending.
    m_slot->body->clearForces();
    m_world->impl().bodyChanged(*this);
}

Vector3 Rigidbody::velocity() const {
    return m_slot ? fromBt(m_slot->body->getLinearVelocity()) : m_velocity;
}

void Rigidbody::setVelocity(const Vector3& v) {
    if (!m_slot) {
        m_velocity = v;
        return;
    }
    if (m_kinematic) return;
    // The factor scales each axis, so an axis with factor 0 gets no velocity.
    m_slot->body->setLinearVelocity(toBt(v) * m_slot->body->getLinearFactor());
    // Bullet does not move a sleeping body, so a new velocity needs a wake-up to take effect.
    m_slot->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return m_slot ? fromBt(m_slot->body->getAngularVelocity()) * Mathf::kRad2Deg : m_angularVelocity;
}

void Rigidbody::setAngularVelocity(const Vector3& w) {
    if (!m_slot) {
        m_angularVelocity = w;
        return;
    }
    if (m_kinematic) return;
    // Bullet works in radians: 180 degrees per second goes in as about 3.14.
    m_slot->body->setAngularVelocity(toBt(w * Mathf::kDeg2Rad) * m_slot->body->getAngularFactor());
    m_slot->body->activate(true);
}

void Rigidbody::setConstraints(RigidbodyConstraints constraints) {
    m_constraints = constraints;
    if (m_world) m_world->impl().bodyChanged(*this);
}

void Rigidbody::addForce(const Vector3& force) {
    if (!m_slot || m_kinematic) return;
    m_slot->body->applyCentralForce(toBt(force));
    m_slot->body->activate(true);
}

void Rigidbody::addImpulse(const Vector3& impulse) {
    if (m_kinematic) return;
    if (!m_slot) {
        // Momentum over mass: 140 newton seconds on 70 kg adds 2 m/s.
        m_velocity += impulse / m_mass;
        return;
    }
    m_slot->body->applyCentralImpulse(toBt(impulse));
    m_slot->body->activate(true);
}

void Rigidbody::addImpulseAtPosition(const Vector3& impulse, const Vector3& worldPoint) {
    if (m_kinematic) return;
    if (!m_slot) {
        m_velocity += impulse / m_mass;
        return;
    }
    btRigidBody& b = *m_slot->body;
    // Separately, so a body with frozen position still spins from an off-centre push.
    btVector3 j = toBt(impulse);
    b.applyCentralImpulse(j);
    // Lever arm cross impulse: an arm of (1, 0, 0) and an impulse of (0, 0, 10) give (0, -10, 0).
    b.applyTorqueImpulse((toBt(worldPoint) - b.getCenterOfMassPosition()).cross(j));
    b.activate(true);
}

void Rigidbody::movePosition(const Vector3& position) {
    if (!m_slot) {
        transform().setPosition(position);
        return;
    }
    // Only recorded here; a later call before the step replaces the target. Rotation has its own
    // flag, so either can move alone.
    m_slot->movePositionPending = true;
    m_slot->movePosition = position;
}

void Rigidbody::moveRotation(const Quaternion& rotation) {
    if (!m_slot) {
        transform().setRotation(rotation);
        return;
    }
    m_slot->moveRotationPending = true;
    m_slot->moveRotation = glm::normalize(rotation);
}

void Rigidbody::setDrag(float perSecond) {
    m_drag = std::max(0.0f, perSecond);
    if (m_world) m_world->impl().bodyChanged(*this);
}

void Rigidbody::setAngularDrag(float perSecond) {
    m_angularDrag = std::max(0.0f, perSecond);
    if (m_world) m_world->impl().bodyChanged(*this);
}

void Rigidbody::setUseGravity(bool use) {
    m_useGravity = use;
    if (m_world) m_world->impl().bodyChanged(*this);
}

void Rigidbody::setCenterOfMass(const Vector3& local) {
    m_centerOfMass = local;
    if (!m_slot) return;
    // The body's frame moves with it: rebuild the shape offsets around the new centre.
    auto& impl = m_world->impl();
    btTransform t = impl.bodyFrame(*m_slot, m_slot->lastPose);
    // Bullet places a body by its centre of mass, so a new centre shifts the frame although the
    // object's pose stays put.
    m_slot->body->setWorldTransform(t);
    m_slot->body->setInterpolationWorldTransform(t);
    m_slot->rebuild = true;
    impl.structureDirty = true;
}

void Rigidbody::setSleepingAllowed(bool allowed) {
    m_sleepingAllowed = allowed;
    if (m_world) m_world->impl().bodyChanged(*this);
}

bool Rigidbody::isSleeping() const {
    return m_slot && !m_kinematic && m_slot->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wakeUp() {
    if (m_slot) m_slot->body->activate(true);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (m_slot) return fromBt(m_slot->body->getCenterOfMassPosition());
    return transform().position() + transform().rotation() * m_centerOfMass;
}

}  // namespace br
