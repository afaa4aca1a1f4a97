#pragma once

// Shared by the platform's own physics code (physics/ and vehicle/ sources). Never include this
// from a public header: it brings in the simulation library.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/PhysicsWorld.h"

namespace br {

class Collider;
class Rigidbody;
class SceneObject;

namespace detail {

inline btVector3 toBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vector3 fromBt(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
inline btQuaternion toBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion fromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

/// Broadphase groups. Wheel rays and queries use kMaskSolid, so they never see triggers.
enum CollisionGroup : int {
    kGroupDynamic = 1,
    kGroupStatic = 2,
    kGroupKinematic = 4,
    kGroupTrigger = 16,
};
inline constexpr int kMaskSolid = kGroupDynamic | kGroupStatic | kGroupKinematic;

/// What a simulation object's user index says it is.
enum SlotKind : int { kSlotBody = 1, kSlotCollider = 2 };

/// A world pose (no scale).
struct Pose {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    bool operator==(const Pose& o) const { return position == o.position && rotation == o.rotation; }
};

/// The simulation side of a Collider.
struct ColliderSlot {
    Collider* collider = nullptr;
    uint32_t id = 0;
    /// Body the collider belongs to (0: static geometry).
    uint32_t ownerBody = 0;
    /// Where it was last placed: owner and trigger flag (re-placed when either changes).
    uint32_t placedOwner = 0;
    bool placedTrigger = false;
    bool placed = false;
    bool shapeDirty = true;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<btVector3> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    /// Own simulation object: static solids and every trigger (a trigger on a body follows it).
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;
    Pose lastPose;
    Vector3 lastScale{1, 1, 1};
};

/// The simulation side of a Rigidbody.
struct BodySlot {
    Rigidbody* rigidbody = nullptr;
    uint32_t id = 0;
    /// Changes whenever the simulation body is recreated (vehicles rebuild on a change).
    uint64_t generation = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    /// Solid colliders in compound child order.
    std::vector<uint32_t> parts;
    bool inWorld = false;
    bool rebuild = true;
    /// Object pose last written by the world or seen by it; a difference is a teleport.
    Pose lastPose;
    /// Velocities at the start of the step (contacts report the approach, not the aftermath).
    btVector3 stepStartVelocity{0, 0, 0};
    btVector3 stepStartAngularVelocity{0, 0, 0};
    bool movePositionPending = false;
    bool moveRotationPending = false;
    Vector3 movePosition{0, 0, 0};
    Quaternion moveRotation{1, 0, 0, 0};
};

/// Exact ray test against an object whose shape is a box. The simulation's own convex ray test
/// loses precision on large boxes (a 4 km ground slab is missed outright), so rays treat boxes
/// analytically: call this from a ray callback's needsCollision. Returns true when the object is
/// a box (and so is handled here); a nearer hit than the callback's is written into it.
bool rayTestBox(btCollisionWorld::ClosestRayResultCallback& cb, const btCollisionObject& object);

}  // namespace detail

struct PhysicsWorld::Impl {
    struct PairKey {
        uint32_t a = 0, b = 0;
        bool trigger = false;
        auto operator<=>(const PairKey&) const = default;
    };
    struct PairState {
        uint32_t colliderA = 0, colliderB = 0;
        bool announced = false;
    };
    enum class EventType { Entered, Stayed, Left, Contact };
    struct Event {
        EventType type = EventType::Entered;
        PairKey key;
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool fromRemoval = false;
        Vector3 point{0, 0, 0};
        /// Contact normal pointing from b towards a.
        Vector3 normal{0, 1, 0};
        /// Velocity of a relative to b at the point.
        Vector3 relativeVelocity{0, 0, 0};
    };

    class Filter : public btOverlapFilterCallback {
      public:
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    };

    Impl(PhysicsWorld& self, Engine& engine);
    ~Impl();

    // Registration, from the components.
    void addCollider(Collider& c);
    /// `notify`: report "left" for the triggers it was in (false while being destroyed).
    void removeCollider(Collider& c, bool notify = true);
    void colliderChanged(Collider& c);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb, bool notify = true);
    /// Re-applies mass, kinematic state, factors, damping and gravity (re-adding when needed).
    void bodyChanged(Rigidbody& rb);

    /// The contact pools the world starts with. A level keeps a handful of contacts at a time;
    /// the library's default of 4096 of each would take 4 MB, and past the pools it allocates
    /// from the heap anyway.
    static btDefaultCollisionConstructionInfo poolSizes();

    void sync();
    void step(float dt);
    bool raycast(const btVector3& from, const btVector3& to, int mask, RaycastHit& hit);

    detail::BodySlot* bodySlot(uint32_t id) const;
    detail::ColliderSlot* colliderSlot(uint32_t id) const;
    /// The object pose a body's simulation transform stands for, and back.
    btTransform bodyFrame(const detail::BodySlot& slot, const detail::Pose& objectPose) const;
    detail::Pose objectPose(const detail::BodySlot& slot, const btTransform& bodyTransform) const;

    PhysicsWorld& self;
    Engine& engine;
    btDefaultCollisionConfiguration configuration{poolSizes()};
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    Filter filter;
    btEmptyShape emptyShape;

    std::map<uint32_t, std::unique_ptr<detail::BodySlot>> bodies;
    std::map<uint32_t, std::unique_ptr<detail::ColliderSlot>> colliders;
    uint32_t nextId = 1;
    uint64_t nextGeneration = 1;
    bool ownershipDirty = false;
    bool structureDirty = false;
    int64_t steps = 0;

    /// Run in order before each simulation step, after game code's changes are applied (vehicles:
    /// their impulses then go into the same step's integration).
    std::vector<btActionInterface*> preStepActions;

    std::map<PairKey, PairState> pairs;
    std::vector<Event> queue;
    bool dispatching = false;

  private:
    void placeColliders();
    void buildShape(detail::ColliderSlot& slot);
    void placeStandalone(detail::ColliderSlot& slot);
    void removeStandalone(detail::ColliderSlot& slot);
    void rebuildBody(detail::BodySlot& slot);
    void applyBodyState(detail::BodySlot& slot);
    void addToWorld(detail::BodySlot& slot);
    void removeFromWorld(detail::BodySlot& slot);
    uint32_t findOwner(const Collider& c) const;
    detail::Pose colliderPose(const Collider& c) const;
    void preStep();
    void postStep();
    /// Diffs the step's touches with the pairs of the step before into trigger and contact events.
    void collectEvents();
    /// An event of a pair, with its two colliders (nullptr for one that is gone).
    Event pairEvent(EventType type, const PairKey& key, const PairState& state) const;
    /// Ends every pair of a collider (or, with `bodyId`, of a body): "left" for triggers.
    void endPairs(uint32_t colliderId, uint32_t bodyId);
    void silentlyEndPairs(uint32_t colliderId, uint32_t bodyId);
    void dispatch();
    void deliver(const Event& e);
    void deliverTrigger(EventType type, Collider& self, Collider& other);
    void deliverContact(const Event& e, bool sideA);
    SceneObject* bodyObjectOf(const Collider& c) const;
    bool registered(const Collider* c) const;
};

namespace detail {
/// The world pose of a scene object.
Pose readPose(const SceneObject& object);
/// Writes a world pose to a scene object and returns the pose as the transform now reads it.
Pose writePose(SceneObject& object, const Pose& pose);
}  // namespace detail

}  // namespace br
