#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Math.h"
#include "platform/core/PhysicsStepper.h"
#include "platform/physics/RaycastHit.h"

namespace br {

class Engine;
class Collider;
class Rigidbody;

/// The physics world of an engine: rigid bodies, colliders, triggers and contacts.
/// Construct it before the scene's objects are switched on; it registers itself as the
/// engine's physics stepper and as the service `PhysicsWorld`, and unregisters when destroyed.
///
/// Each fixed step (the engine's 0.02 s, one simulation step, no substeps):
///   1. changes made by game code are applied: bodies and colliders switched on or changed,
///      transforms moved by code (teleports), physics moves of kinematic bodies;
///   2. the simulation advances by the step;
///   3. body poses are written back to their objects' transforms;
///   4. trigger entered / stayed / left and contact events of the step are delivered to the
///      enabled components of both sides (the collider's object and its body's object).
/// One thread, fixed insertion order, no wall clock: the same inputs give the same run.
class PhysicsWorld : public PhysicsStepper {
  public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Advances by `dt` seconds of game time (called by the engine each fixed step).
    void step(float dt) override;

    /// World gravity, metres per second squared; (0, -9.81, 0) unless changed.
    Vector3 gravity() const;
    void setGravity(const Vector3& gravity);

    /// Nearest solid collider along a ray from `origin` in `direction` (any length) within
    /// `maxDistance` metres. Triggers are skipped unless `hitTriggers`. True on a hit.
    bool raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                 bool hitTriggers = false);

    /// Applies pending structural changes now (bodies and colliders switched on, shapes changed).
    /// Done automatically before each step and each query.
    void sync();

    /// Steps taken since the world was created.
    int64_t stepCount() const;
    Engine& engine() const;

    /// Internal state shared with the platform's own physics code (vehicles).
    struct Impl;
    Impl& impl() const { return *m_impl; }

  private:
    friend class Collider;
    friend class Rigidbody;

    std::unique_ptr<Impl> m_impl;
};

}  // namespace br
