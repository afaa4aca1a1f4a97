#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace br {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct BodySlot;
/// The body's simulation side, or nullptr while it is not in a world (platform code only).
BodySlot* slotOf(const Rigidbody& body);
}  // namespace detail

/// Movement constraints of a rigid body, as flags on world axes. They hold under forces,
/// impulses and contacts.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool any(RigidbodyConstraints c) {
    return c != RigidbodyConstraints::None;
}

/// A simulated body on a scene object. Its shape is the solid colliders on its object and on
/// children without a nearer rigid body. After each physics step the body's pose is written to
/// the object's transform; setting the transform from game code teleports the body (velocity
/// kept). A kinematic body is moved only by game code (transform or movePosition/moveRotation):
/// it pushes dynamic bodies, meets triggers, and ignores forces, impulses and gravity.
/// Needs a PhysicsWorld on the engine; values set before the body enters the world are kept.
class Rigidbody : public Component {
  public:
    ~Rigidbody() override;

    /// Mass in kilograms (> 0); a bus is about 10000, a person about 70.
    float mass() const { return m_mass; }
    void setMass(float kg);

    /// A kinematic body stops dead when switched on (velocities zeroed) and no longer answers
    /// forces, impulses, gravity or driving; switching back lets it move (from rest) again.
    bool isKinematic() const { return m_kinematic; }
    void setKinematic(bool kinematic);

    /// Linear velocity in world space, metres per second.
    Vector3 velocity() const;
    void setVelocity(const Vector3& velocity);
    /// Angular velocity in world space, degrees per second about each axis.
    Vector3 angularVelocity() const;
    void setAngularVelocity(const Vector3& degreesPerSecond);

    /// Frozen axes (world space). Freezing keeps the current value of each frozen axis.
    RigidbodyConstraints constraints() const { return m_constraints; }
    void setConstraints(RigidbodyConstraints constraints);

    /// Continuous force in newtons at the centre of mass, for the next physics step.
    void addForce(const Vector3& force);
    /// Instant change of momentum (newton seconds) at the centre of mass.
    void addImpulse(const Vector3& impulse);
    /// Instant change of momentum (newton seconds) at a world point; also spins the body.
    void addImpulseAtPosition(const Vector3& impulse, const Vector3& worldPoint);

    /// Physics moves: the body goes to this world pose in the next physics step. A kinematic
    /// body gets the velocity that takes it there (so it pushes what it meets); a dynamic body
    /// is placed there and keeps its velocity.
    void movePosition(const Vector3& position);
    void moveRotation(const Quaternion& rotation);

    /// Exponential decay rate of linear / angular velocity, per second (0 = none).
    float drag() const { return m_drag; }
    void setDrag(float perSecond);
    float angularDrag() const { return m_angularDrag; }
    void setAngularDrag(float perSecond);

    /// Whether world gravity pulls the body.
    bool useGravity() const { return m_useGravity; }
    void setUseGravity(bool use);

    /// Centre of mass in the object's local space, metres (e.g. lowered for vehicles).
    Vector3 centerOfMass() const { return m_centerOfMass; }
    void setCenterOfMass(const Vector3& local);

    /// A resting body may sleep (cheaper) unless this is false; vehicles never sleep.
    bool sleepingAllowed() const { return m_sleepingAllowed; }
    void setSleepingAllowed(bool allowed);
    bool isSleeping() const;
    void wakeUp();

    /// World position of the centre of mass, metres.
    Vector3 worldCenterOfMass() const;

    void onSwitchOn() override;
    void onSwitchOff() override;

  private:
    friend class PhysicsWorld;
    friend detail::BodySlot* detail::slotOf(const Rigidbody& body);

    PhysicsWorld* m_world = nullptr;
    detail::BodySlot* m_slot = nullptr;
    uint32_t m_id = 0;

    float m_mass = 1.0f;
    bool m_kinematic = false;
    RigidbodyConstraints m_constraints = RigidbodyConstraints::None;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    bool m_useGravity = true;
    bool m_sleepingAllowed = true;
    Vector3 m_centerOfMass{0, 0, 0};
    // Kept while the body is not in a world.
    Vector3 m_velocity{0, 0, 0};
    Vector3 m_angularVelocity{0, 0, 0};
};

}  // namespace br
