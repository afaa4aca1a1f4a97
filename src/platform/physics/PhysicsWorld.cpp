/*
 * Runs a Bullet simulation behind the scene's colliders and rigid bodies. Collider changes only
 * set dirty flags; sync then builds the shapes, joins the solid colliders of a body into one
 * compound and gives static solids and triggers objects of their own. A step syncs, carries object
 * moves into the simulation, advances it once, writes body poses back and compares the touching
 * pairs with those of the previous step to queue events, which reach the handlers last. The
 * id-keyed slots, the pair map and the event queue are shared by these stages, and handlers may
 * change them during delivery.
 */
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/Rigidbody.h"

namespace br {

using namespace detail;

namespace {

// Upper limit for the margin of a box; buildShape goes below it for thin boxes.
constexpr float kDefaultMargin = 0.04f;

// Two objects meet only if each accepts the other, so the table must stay symmetric: dynamic lists
// static, and static lists dynamic. Static and kinematic solids ignore each other, and triggers
// ignore static geometry and other triggers. An unknown group gets 0 and meets nothing.
int maskFor(int group) {
    switch (group) {
        case kGroupDynamic:
            return kGroupDynamic | kGroupStatic | kGroupKinematic | kGroupTrigger;
        case kGroupKinematic:
            return kGroupDynamic | kGroupTrigger;
        case kGroupStatic:
            return kGroupDynamic;
        case kGroupTrigger:
            return kGroupDynamic | kGroupKinematic;
        default:
            return 0;
    }
}

// A rate of 0.5 gives d = 1 - 0.607 = 0.393, so after one second 60.7 % of the speed is left
// whatever the step length. Negative rates count as 0.
float decayToDamping(float perSecond) {
    // The simulation damps v *= (1 - d)^dt; an exponential decay rate k gives d = 1 - e^-k.
    return std::clamp(1.0f - std::exp(-std::max(0.0f, perSecond)), 0.0f, 1.0f);
}

// Shape sizes must be positive, so a mirrored object with a scale of -2 counts as 2.
Vector3 absScale(const SceneObject& o) {
    return glm::abs(o.transform().lossyScale());
}

// Handler calls go through here, so an error is logged with the kind of handler and the object's
// name.
template <class Fn>
void guardedCall(Component& c, const char* what, Fn&& fn) {
    runGuarded(fn, [&](const std::string& error) {
        Log::error(std::string("PHYSICS: ") + what + " handler of " + c.object().name() + " threw: " + error);
    });
}

}  // namespace

namespace detail {

Pose readPose(const SceneObject& object) {
    return Pose{object.transform().position(), object.transform().rotation()};
}

Pose writePose(SceneObject& object, const Pose& pose) {
    object.transform().setPositionAndRotation(pose.position, pose.rotation);
    // The transform may round what it is given. preStep compares poses exactly and would take the
    // difference for a teleport, so the pose is read back.
    return readPose(object);
}

bool rayTestBox(btCollisionWorld::ClosestRayResultCallback& cb, const btCollisionObject& object) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (!shape || shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    const auto* box = static_cast<const btBoxShape*>(shape);
    // These are the full half extents that buildShape asked for, since the margin lies inside
    // them.
    btVector3 half = box->getHalfExtentsWithMargin();
    const btTransform& t = object.getWorldTransform();
    btTransform inv = t.inverse();
    // The ray is brought into the box's own axes. The direction is only rotated and not
    // normalised, so the values of a and b below are fractions of the ray's length.
    btVector3 from = inv * cb.m_rayFromWorld;
    btVector3 dir = inv.getBasis() * (cb.m_rayToWorld - cb.m_rayFromWorld);
    // Slabs: the ray enters the box at the largest entry and leaves at the smallest exit.
    float enter = 0, exit = 1;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        // The ray runs parallel to these two faces, and dividing would give no usable number. It
        // either lies outside the slab and misses, or the slab sets no limit.
        if (std::fabs(dir[i]) < 1e-12f) {
            if (from[i] < -half[i] || from[i] > half[i]) return true;
            continue;
        }
        // For half extent 1 and a ray from x = -5 to 5, a = 4 / 10 = 0.4 and b = 6 / 10 = 0.6, and
        // the normal points to -x. In the opposite direction the two come out swapped, which means
        // the ray enters through the +x face.
        float a = (-half[i] - from[i]) / dir[i];
        float b = (half[i] - from[i]) / dir[i];
        float s = -1;
        if (a > b) {
            std::swap(a, b);
            s = 1;
        }
        if (a > enter) {
            enter = a;
            axis = i;
            sign = s;
        }
        exit = std::min(exit, b);
        // enter starts at 0 and exit at 1, so a box behind the start of the ray or beyond its end
        // also fails here.
        if (enter > exit) return true;
    }
    // A ray that starts inside the box does not hit it, like any convex shape.
    if (axis < 0 || enter >= cb.m_closestHitFraction) return true;
    btVector3 localNormal(0, 0, 0);
    localNormal[axis] = sign;
    // Storing the smaller fraction shortens the ray for the objects tested later, so only a nearer
    // hit can replace this one.
    cb.m_closestHitFraction = enter;
    cb.m_collisionObject = &object;
    cb.m_hitNormalWorld = t.getBasis() * localNormal;
    cb.m_hitPointWorld.setInterpolate3(cb.m_rayFromWorld, cb.m_rayToWorld, enter);
    return true;
}

}  // namespace detail

// --- Contact -----------------------------------------------------------------------------------

SceneObject& Contact::otherObject() const {
    return collider->object();
}
const std::string& Contact::otherTag() const {
    return collider->object().tag();
}

// --- Filter ------------------------------------------------------------------------------------

bool PhysicsWorld::Impl::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
    if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
    // A body never meets its own triggers.
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    // User index 2 holds the body's id on a body and the owner's id on a trigger. Zero means no
    // owner and must not count as a match.
    return !(o0->getUserIndex2() != 0 && o0->getUserIndex2() == o1->getUserIndex2());
}

// --- World -------------------------------------------------------------------------------------

btDefaultCollisionConstructionInfo PhysicsWorld::Impl::poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

// The world keeps pointers to the dispatcher, broadphase, solver and configuration, so those
// members must stay declared before it: they are then built earlier and destroyed later.
PhysicsWorld::Impl::Impl(PhysicsWorld& s, Engine& e)
    : self(s),
      engine(e),
      dispatcher(&configuration),
      world(&dispatcher, &broadphase, &solver, &configuration) {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Static objects are moved by the world itself, which updates their bounds when it does.
    world.setForceUpdateAllAabbs(false);
}

// The slot maps are declared after `world` and so are destroyed before it, which is why their
// objects have to leave the simulation here. Clearing m_world turns the later switch-off or
// destruction of a component into a no-op instead of a call into a dead world.
PhysicsWorld::Impl::~Impl() {
    for (auto& [id, slot] : bodies) {
        removeFromWorld(*slot);
        slot->rigidbody->m_world = nullptr;
        slot->rigidbody->m_slot = nullptr;
    }
    for (auto& [id, slot] : colliders) {
        removeStandalone(*slot);
        slot->collider->m_world = nullptr;
    }
}

PhysicsWorld::PhysicsWorld(Engine& engine) : m_impl(std::make_unique<Impl>(*this, engine)) {
    engine.setPhysics(this);
    engine.setService<PhysicsWorld>(this);
}

PhysicsWorld::~PhysicsWorld() {
    Engine& e = m_impl->engine;
    // Another world may have registered itself since, so the entry is cleared only while it still
    // points here.
    if (e.physics() == this) e.setPhysics(nullptr);
    if (e.service<PhysicsWorld>() == this) e.setService<PhysicsWorld>(nullptr);
}

void PhysicsWorld::step(float dt) {
    m_impl->step(dt);
}
Vector3 PhysicsWorld::gravity() const {
    return fromBt(m_impl->world.getGravity());
}
void PhysicsWorld::setGravity(const Vector3& g) {
    m_impl->world.setGravity(toBt(g));
    // Bullet hands new gravity only to bodies that are awake. bodyChanged sets it on sleeping ones
    // too and wakes them, so they don't hang in the air under the old value.
    for (auto& [id, slot] : m_impl->bodies)
        m_impl->bodyChanged(*slot->rigidbody);
}
void PhysicsWorld::sync() {
    m_impl->sync();
}
int64_t PhysicsWorld::stepCount() const {
    return m_impl->steps;
}
Engine& PhysicsWorld::engine() const {
    return m_impl->engine;
}

bool PhysicsWorld::raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           RaycastHit& hit, bool hitTriggers) {
    Vector3 dir = normalized(direction);
    // The test is written as a negation so that a NaN distance is refused along with zero and
    // negative ones.
    if (dir == Vec3::zero || !(maxDistance > 0)) return false;
    // Colliders added or changed since the last step have to be placed before the ray can meet
    // them.
    m_impl->sync();
    int mask = kMaskSolid | (hitTriggers ? kGroupTrigger : 0);
    return m_impl->raycast(toBt(origin), toBt(origin + dir * maxDistance), mask, hit);
}

// --- Registration ------------------------------------------------------------------------------

BodySlot* PhysicsWorld::Impl::bodySlot(uint32_t id) const {
    auto it = bodies.find(id);
    return it == bodies.end() ? nullptr : it->second.get();
}

ColliderSlot* PhysicsWorld::Impl::colliderSlot(uint32_t id) const {
    auto it = colliders.find(id);
    return it == colliders.end() ? nullptr : it->second.get();
}

bool PhysicsWorld::Impl::registered(const Collider* c) const {
    // Null is accepted. A switched-off collider keeps its id but has no m_world, so it fails here.
    return c && c->m_world == &self && colliders.count(c->m_id);
}

// Bodies and colliders draw their ids from one counter starting at 1, so a pair key can hold
// either kind without a clash and 0 can mean none. An id stays with its component when it is
// switched off and on again. The shape isn't built here but in the next sync.
void PhysicsWorld::Impl::addCollider(Collider& c) {
    if (c.m_id == 0) c.m_id = nextId++;
    auto slot = std::make_unique<ColliderSlot>();
    slot->collider = &c;
    slot->id = c.m_id;
    colliders[c.m_id] = std::move(slot);
    c.m_world = &self;
    ownershipDirty = true;
    structureDirty = true;
}

// The pairs must end before the slot is erased, because endPairs finds both colliders of a "left"
// event through their slots.
void PhysicsWorld::Impl::removeCollider(Collider& c, bool notify) {
    ColliderSlot* slot = colliderSlot(c.m_id);
    if (!slot || slot->collider != &c) return;
    if (notify)
        endPairs(c.m_id, 0);
    else
        silentlyEndPairs(c.m_id, 0);
    // Only a solid part is in a body's compound; the body is rebuilt without it at the next sync.
    // A trigger has its own object, which removeStandalone takes out.
    if (slot->placed && !slot->placedTrigger && slot->placedOwner)
        if (BodySlot* body = bodySlot(slot->placedOwner)) {
            body->rebuild = true;
            structureDirty = true;
        }
    removeStandalone(*slot);
    colliders.erase(c.m_id);
    c.m_world = nullptr;
}

// Nothing is rebuilt yet, so several setter calls in a row cost one rebuild at the next sync.
void PhysicsWorld::Impl::colliderChanged(Collider& c) {
    ColliderSlot* slot = colliderSlot(c.m_id);
    if (!slot || slot->collider != &c) return;
    slot->shapeDirty = true;
    ownershipDirty = true;
    structureDirty = true;
}

// Creates the simulation body with an empty shape and leaves it out of the world. The next sync
// finds its colliders and adds it through rebuildBody.
void PhysicsWorld::Impl::addBody(Rigidbody& rb) {
    if (rb.m_id == 0) rb.m_id = nextId++;
    auto slot = std::make_unique<BodySlot>();
    slot->rigidbody = &rb;
    slot->id = rb.m_id;
    slot->generation = nextGeneration++;
    // There is no motion state (nullptr), because preStep and postStep exchange the poses
    // themselves.
    btRigidBody::btRigidBodyConstructionInfo info(rb.m_mass, nullptr, &emptyShape);
    slot->body = std::make_unique<btRigidBody>(info);
    slot->body->setUserIndex(kSlotBody);
    slot->body->setUserIndex2(static_cast<int>(rb.m_id));
    slot->body->setUserPointer(slot.get());
    slot->lastPose = readPose(rb.object());
    btTransform t = bodyFrame(*slot, slot->lastPose);
    slot->body->setWorldTransform(t);
    // Both transforms must agree, or a kinematic body would get a velocity from the difference in
    // its first step.
    slot->body->setInterpolationWorldTransform(t);
    rb.m_slot = slot.get();
    rb.m_world = &self;
    BodySlot& ref = *slot;
    bodies[rb.m_id] = std::move(slot);
    // This has to come before the velocities are set: it fills in the linear and angular factors
    // they are multiplied by, so a frozen axis starts at rest.
    applyBodyState(ref);
    ref.body->setLinearVelocity(toBt(rb.m_velocity) * ref.body->getLinearFactor());
    ref.body->setAngularVelocity(toBt(rb.m_angularVelocity * Mathf::kDeg2Rad) * ref.body->getAngularFactor());
    ownershipDirty = true;
    structureDirty = true;
}

// Also safe to call twice in effect: a body without a slot returns at once. The stored angular
// velocity is in degrees per second, the simulation's in radians.
void PhysicsWorld::Impl::removeBody(Rigidbody& rb, bool notify) {
    BodySlot* slot = rb.m_slot;
    if (!slot) return;
    if (notify)
        endPairs(0, slot->id);
    else
        silentlyEndPairs(0, slot->id);
    // Keep the motion, so switching the body back on carries on from here.
    rb.m_velocity = fromBt(slot->body->getLinearVelocity());
    rb.m_angularVelocity = fromBt(slot->body->getAngularVelocity()) * Mathf::kRad2Deg;
    removeFromWorld(*slot);
    // The colliders have to be built again under their new owner. A mesh, for one, is a convex
    // hull on a body but a triangle mesh as static geometry.
    for (auto& [id, c] : colliders)
        if (c->ownerBody == slot->id || c->placedOwner == slot->id) c->shapeDirty = true;
    rb.m_slot = nullptr;
    rb.m_world = nullptr;
    bodies.erase(slot->id);
    ownershipDirty = true;
    structureDirty = true;
}

// Bullet sorts a body into its groups and its list of moving bodies when it is added, so a switch
// between kinematic and dynamic takes effect only if the body is out of the world while its state
// changes. A body that wasn't in the world is left out.
void PhysicsWorld::Impl::bodyChanged(Rigidbody& rb) {
    if (!rb.m_slot) return;
    BodySlot& slot = *rb.m_slot;
    bool wasIn = slot.inWorld;
    if (wasIn) removeFromWorld(slot);
    applyBodyState(slot);
    if (wasIn) addToWorld(slot);
}

// --- Structure ---------------------------------------------------------------------------------

uint32_t PhysicsWorld::Impl::findOwner(const Collider& c) const {
    // Climbs from the collider's own object, so the nearest body wins. A switched-off Rigidbody
    // has no slot and is passed over, and its colliders go to the next body above or become
    // static.
    for (const SceneObject* o = &c.object(); o; o = o->parent())
        for (Rigidbody* rb : o->getComponents<Rigidbody>())
            if (rb->m_world == &self && rb->m_slot) return rb->m_id;
    return 0;
}

// The centre offset is scaled first, then rotated. An unrotated object at (10, 0, 0) with scale 2
// and centre (0, 1, 0) puts the shape at (10, 2, 0).
Pose PhysicsWorld::Impl::colliderPose(const Collider& c) const {
    const Transform& t = c.object().transform();
    Pose p = readPose(c.object());
    p.position += p.rotation * (c.center() * t.lossyScale());
    return p;
}

// Bullet places a body by its centre of mass. With the centre of mass at (0, 1, 0), an unrotated
// object at the origin has its body at y = 1, and objectPose subtracts the same offset again.
btTransform PhysicsWorld::Impl::bodyFrame(const BodySlot& slot, const Pose& pose) const {
    Vector3 com = pose.position + pose.rotation * slot.rigidbody->m_centerOfMass;
    return btTransform(toBt(pose.rotation), toBt(com));
}

Pose PhysicsWorld::Impl::objectPose(const BodySlot& slot, const btTransform& t) const {
    Pose p;
    // Small errors in the rotation would otherwise carry over into the object's transform, so it
    // is brought back to unit length.
    p.rotation = glm::normalize(fromBt(t.getRotation()));
    p.position = fromBt(t.getOrigin()) - p.rotation * slot.rigidbody->m_centerOfMass;
    return p;
}

void PhysicsWorld::Impl::buildShape(ColliderSlot& slot) {
    const Collider& c = *slot.collider;
    ColliderShape s = c.shape();
    Vector3 scale = absScale(c.object());
    slot.lastScale = scale;
    // A triangle mesh shape points into meshData, so the shape goes first.
    slot.shape.reset();
    slot.meshData.reset();
    // A trigger on a body keeps its own object and therefore counts as not on the body here.
    bool onBody = slot.ownerBody != 0 && !c.isTrigger();
    switch (s.type) {
        case ShapeType::Box: {
            // The lower limit keeps a zero size or scale from giving a box without thickness.
            Vector3 half = glm::max(s.size * scale * 0.5f, Vector3(1e-3f));
            // With a smallest half extent of 0.05 the margin is 0.01; from 0.2 upwards it is the
            // default 0.04.
            auto box = std::make_unique<btBoxShape>(toBt(half));
            // The margin lives inside a box's extents; thin boxes get a thinner one.
            box->setMargin(std::min(kDefaultMargin, 0.2f * std::min({half.x, half.y, half.z})));
            slot.shape = std::move(box);
            break;
        }
        case ShapeType::Sphere:
            slot.shape = std::make_unique<btSphereShape>(
                std::max(1e-3f, s.radius * std::max({scale.x, scale.y, scale.z})));
            break;
        case ShapeType::Capsule: {
            int axis = std::clamp(s.axis, 0, 2);
            // The two axes across the capsule: for axis 1 these are z and x. The larger scale
            // counts, because a capsule's cross-section must stay round.
            float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            float radius = std::max(1e-3f, s.radius * across);
            // Bullet wants the length without the caps. Height 2 and radius 0.5 leave a cylinder
            // of 1; a height below twice the radius leaves 0, which makes a sphere.
            float cylinder = std::max(0.0f, s.height * scale[axis] - 2 * radius);
            if (axis == 0)
                slot.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
            else if (axis == 2)
                slot.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            else
                slot.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
            break;
        }
        case ShapeType::Mesh: {
            const auto& verts = *s.vertices;
            const auto& idx = *s.indices;
            // Without one whole triangle there is nothing to build, and taking the address of the
            // first vertex below would be invalid.
            if (verts.empty() || idx.size() < 3) {
                slot.shape = std::make_unique<btEmptyShape>();
                break;
            }
            // The signed scale is used here, unlike for the other shapes, so a mirrored object
            // gets mirrored vertices.
            slot.meshVertices.clear();
            for (const Vector3& v : verts)
                slot.meshVertices.push_back(toBt(v * c.object().transform().lossyScale()));
            if (onBody) {
                auto hull = std::make_unique<btConvexHullShape>();
                for (const btVector3& v : slot.meshVertices)
                    hull->addPoint(v, false);
                // The points were added without updating the bounds, so they are computed once at
                // the end.
                hull->recalcLocalAabb();
                slot.shape = std::move(hull);
                break;
            }
            // The vertex array object below only points into meshIndices and meshVertices. Both
            // must stay unchanged for as long as the shape is in use, which is why the slot owns
            // them.
            slot.meshIndices.assign(idx.begin(), idx.end());
            slot.meshData = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(slot.meshIndices.size() / 3), slot.meshIndices.data(), 3 * sizeof(int),
                static_cast<int>(slot.meshVertices.size()), &slot.meshVertices[0][0], sizeof(btVector3));
            slot.shape = std::make_unique<btBvhTriangleMeshShape>(slot.meshData.get(), true);
            break;
        }
    }
    slot.shapeDirty = false;
}

void PhysicsWorld::Impl::removeStandalone(ColliderSlot& slot) {
    if (slot.object && slot.inWorld) world.removeCollisionObject(slot.object.get());
    slot.inWorld = false;
    slot.object.reset();
}

void PhysicsWorld::Impl::placeStandalone(ColliderSlot& slot) {
    removeStandalone(slot);
    const Collider& c = *slot.collider;
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(slot.shape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // Overlaps are still found with this flag but push nothing. touchOf also tells a trigger from
    // a solid by it.
    if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setUserIndex(kSlotCollider);
    // The owner's id lets the filter skip a body's own triggers; static solids get 0.
    object->setUserIndex2(c.isTrigger() ? static_cast<int>(slot.ownerBody) : 0);
    // resolve gets back to the slot through this pointer. The slots are held by unique_ptr, so
    // their addresses survive changes to the map.
    object->setUserPointer(&slot);
    object->setActivationState(ISLAND_SLEEPING);
    slot.lastPose = colliderPose(c);
    object->setWorldTransform(btTransform(toBt(slot.lastPose.rotation), toBt(slot.lastPose.position)));
    int group = c.isTrigger() ? kGroupTrigger : kGroupStatic;
    world.addCollisionObject(object.get(), group, maskFor(group));
    slot.object = std::move(object);
    slot.inWorld = true;
}

void PhysicsWorld::Impl::placeColliders() {
    for (auto& [id, slot] : colliders) {
        const Collider& c = *slot->collider;
        // Climbing the parents is done only when ownership may have changed; otherwise the known
        // owner stands.
        uint32_t owner = ownershipDirty ? findOwner(c) : slot->ownerBody;
        bool trigger = c.isTrigger();
        bool moved = !slot->placed || owner != slot->placedOwner || trigger != slot->placedTrigger;
        if (!moved && !slot->shapeDirty) continue;
        if (moved && slot->placed) {
            // It now belongs elsewhere: what it touched as part of its old owner has ended.
            endPairs(id, 0);
            // The old body still has this collider in its compound and must be rebuilt without it.
            if (!slot->placedTrigger && slot->placedOwner)
                if (BodySlot* old = bodySlot(slot->placedOwner)) old->rebuild = true;
        }
        // The owner has to be set before buildShape, which picks hull or triangle mesh by it.
        slot->ownerBody = owner;
        buildShape(*slot);
        // A solid on a body becomes part of the compound and needs no object of its own. Static
        // solids and all triggers get one.
        if (owner && !trigger) {
            removeStandalone(*slot);
            if (BodySlot* body = bodySlot(owner)) body->rebuild = true;
        } else {
            placeStandalone(*slot);
        }
        slot->placed = true;
        slot->placedOwner = owner;
        slot->placedTrigger = trigger;
    }
    ownershipDirty = false;
}

void PhysicsWorld::Impl::rebuildBody(BodySlot& slot) {
    bool wasIn = slot.inWorld;
    if (wasIn) removeFromWorld(slot);
    slot.parts.clear();
    auto compound = std::make_unique<btCompoundShape>(false);
    Pose bodyPose = readPose(slot.rigidbody->object());
    btTransform frameInv = bodyFrame(slot, bodyPose).inverse();
    // The map runs in id order, and parts grows in step with the compound's children, so child
    // index n is parts[n]. resolve relies on this to find the collider of a contact.
    for (auto& [id, c] : colliders) {
        if (c->ownerBody != slot.id || c->collider->isTrigger() || !c->shape) continue;
        Pose p = colliderPose(*c->collider);
        // The part's world pose is expressed relative to the body's frame, whose origin is the
        // centre of mass.
        btTransform local = frameInv * btTransform(toBt(p.rotation), toBt(p.position));
        compound->addChildShape(local, c->shape.get());
        slot.parts.push_back(id);
    }
    // The body gets its new shape before the old compound is released by the move below, so it
    // never points to a destroyed one.
    slot.body->setCollisionShape(slot.parts.empty() ? static_cast<btCollisionShape*>(&emptyShape)
                                                    : compound.get());
    slot.compound = std::move(compound);
    slot.rebuild = false;
    // The inertia depends on the compound, so it is worked out again before the body goes back
    // into the world.
    applyBodyState(slot);
    addToWorld(slot);
}

void PhysicsWorld::Impl::applyBodyState(BodySlot& slot) {
    Rigidbody& rb = *slot.rigidbody;
    btRigidBody& b = *slot.body;
    // Both flags are cleared first, so a body that was kinematic can become dynamic again.
    int flags = b.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rb.m_kinematic) {
        b.setMassProps(0, btVector3(0, 0, 0));
        // A mass of zero marks a body static; a kinematic one must stay in the moving list.
        b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        b.clearForces();
        b.setInterpolationWorldTransform(b.getWorldTransform());
        b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        float mass = std::max(rb.m_mass, 1e-4f);
        // A body without colliders is treated as a solid ball of radius 0.25: 10 kg gives 0.4 * 10
        // * 0.0625 = 0.25. This branch also keeps addBody from using a compound that doesn't exist
        // yet.
        if (slot.parts.empty()) {
            float r = 0.25f;
            inertia.setValue(0.4f * mass * r * r, 0.4f * mass * r * r, 0.4f * mass * r * r);
        } else {
            slot.compound->calculateLocalInertia(mass, inertia);
        }
        b.setCollisionFlags(flags);
        b.setMassProps(mass, inertia);
        // The body is woken so that the new settings take effect; one that may not sleep is kept
        // awake for good.
        b.forceActivationState(rb.m_sleepingAllowed ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        b.setDeactivationTime(0);
    }
    // setMassProps changes only the local inertia, and this brings the world-space tensor up to
    // date.
    b.updateInertiaTensor();
    using C = RigidbodyConstraints;
    auto free = [&](C flag) { return any(rb.m_constraints & flag) ? 0.0f : 1.0f; };
    b.setLinearFactor(
        btVector3(free(C::FreezePositionX), free(C::FreezePositionY), free(C::FreezePositionZ)));
    b.setAngularFactor(
        btVector3(free(C::FreezeRotationX), free(C::FreezeRotationY), free(C::FreezeRotationZ)));
    b.setLinearVelocity(b.getLinearVelocity() * b.getLinearFactor());
    b.setAngularVelocity(b.getAngularVelocity() * b.getAngularFactor());
    b.setDamping(decayToDamping(rb.m_drag), decayToDamping(rb.m_angularDrag));
    if (rb.m_useGravity) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(world.getGravity());
    } else {
        // Without the flag, addRigidBody would overwrite the zero gravity with the world's.
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::Impl::addToWorld(BodySlot& slot) {
    if (slot.inWorld) return;
    int group = slot.rigidbody->m_kinematic ? kGroupKinematic : kGroupDynamic;
    // A body without solid colliders gets mask 0 and meets nothing, though it still moves.
    int mask = slot.parts.empty() ? 0 : maskFor(group);
    world.addRigidBody(slot.body.get(), group, mask);
    slot.inWorld = true;
}

void PhysicsWorld::Impl::removeFromWorld(BodySlot& slot) {
    if (!slot.inWorld) return;
    world.removeRigidBody(slot.body.get());
    slot.inWorld = false;
}

void PhysicsWorld::Impl::sync() {
    if (!structureDirty) return;
    structureDirty = false;
    // Colliders go first, since placing them settles the owners and marks the bodies that
    // rebuildBody must then put together.
    placeColliders();
    for (auto& [id, slot] : bodies)
        if (slot->rebuild || !slot->inWorld) rebuildBody(*slot);
}

// --- Stepping ----------------------------------------------------------------------------------

void PhysicsWorld::Impl::preStep() {
    for (auto& [id, slot] : bodies) {
        BodySlot& s = *slot;
        btRigidBody& b = *s.body;
        Pose now = readPose(s.rigidbody->object());
        if (!(now == s.lastPose)) {
            // Game code moved the object: the body goes there at once, keeping its velocity.
            btTransform t = bodyFrame(s, now);
            b.setWorldTransform(t);
            b.setInterpolationWorldTransform(t);
            b.activate(true);
            s.lastPose = now;
            if (s.inWorld) world.updateSingleAabb(&b);
        }
        s.stepStartVelocity = b.getLinearVelocity();
        s.stepStartAngularVelocity = b.getAngularVelocity();
        if (s.movePositionPending || s.moveRotationPending) {
            // A move of only one kind keeps the object's present value for the other, so moving
            // the position leaves the rotation alone.
            Pose target{s.movePositionPending ? s.movePosition : now.position,
                        s.moveRotationPending ? s.moveRotation : now.rotation};
            btTransform t = bodyFrame(s, target);
            b.setWorldTransform(t);
            // A kinematic body keeps its old interpolation pose, so the step turns the move
            // into a velocity that pushes what is in its way.
            if (!s.rigidbody->m_kinematic) b.setInterpolationWorldTransform(t);
            b.activate(true);
            s.movePositionPending = s.moveRotationPending = false;
        }
    }
    for (auto& [id, slot] : colliders) {
        ColliderSlot& s = *slot;
        if (!s.object || !s.inWorld) continue;
        Pose now = colliderPose(*s.collider);
        if (now == s.lastPose) continue;
        // The scale is built into the shape, so a new scale needs a new shape and object, while a
        // plain move only shifts the existing object and its bounds.
        if (absScale(s.collider->object()) != s.lastScale) {
            buildShape(s);
            placeStandalone(s);
            continue;
        }
        s.lastPose = now;
        s.object->setWorldTransform(btTransform(toBt(now.rotation), toBt(now.position)));
        world.updateSingleAabb(s.object.get());
    }
}

void PhysicsWorld::Impl::postStep() {
    for (auto& [id, slot] : bodies) {
        BodySlot& s = *slot;
        if (!s.inWorld) continue;
        btRigidBody& b = *s.body;
        if (!s.rigidbody->m_kinematic) {
            // A sleeping body hasn't moved, so its object is left alone.
            if (!b.isActive()) continue;
            // Frozen axes stay frozen whatever the solver did.
            b.setLinearVelocity(b.getLinearVelocity() * b.getLinearFactor());
            b.setAngularVelocity(b.getAngularVelocity() * b.getAngularFactor());
        }
        Pose p = objectPose(s, b.getWorldTransform());
        // An unchanged pose isn't written, which spares the transform needless updates.
        if (p == s.lastPose) continue;
        s.lastPose = writePose(s.rigidbody->object(), p);
    }
}

void PhysicsWorld::Impl::step(float dt) {
    sync();
    preStep();
    for (size_t i = 0; i < preStepActions.size(); ++i)
        preStepActions[i]->updateAction(&world, dt);
    // One simulation step of exactly dt: no substeps, no interpolation.
    world.stepSimulation(dt, 0, dt);
    ++steps;
    postStep();
    collectEvents();
    // Handlers run after the poses are written and the contact data has been read, so they see the
    // finished step and may change the world.
    dispatch();
}

// --- Events ------------------------------------------------------------------------------------

namespace {

// One touching pair, with its sides already sorted into a and b. `point` belongs to Bullet's
// manifold, so a Touch is good only until the world changes and must not be kept past
// collectEvents.
struct Touch {
    PhysicsWorld::Impl::PairKey key;
    uint32_t colliderA = 0, colliderB = 0;
    const btManifoldPoint* point = nullptr;
    bool swapped = false;  // the manifold's body 0 is the key's side b
    const btCollisionObject* objA = nullptr;
    const btCollisionObject* objB = nullptr;
};

// The collider a simulation object and a contact's child index stand for, and its entity
// (the body for body parts, else the collider).
bool resolve(const btCollisionObject* o, int childIndex, uint32_t& collider, uint32_t& entity,
             bool& trigger) {
    if (o->getUserIndex() == kSlotCollider) {
        auto* slot = static_cast<ColliderSlot*>(o->getUserPointer());
        collider = slot->id;
        entity = slot->id;
        trigger = slot->collider->isTrigger();
        return true;
    }
    if (o->getUserIndex() == kSlotBody) {
        auto* slot = static_cast<BodySlot*>(o->getUserPointer());
        // A body without parts has no collider to report.
        if (slot->parts.empty()) return false;
        // An index that fits no child falls back to the first part, so a contact on a body still
        // names one of its colliders.
        size_t index =
            childIndex >= 0 && static_cast<size_t>(childIndex) < slot->parts.size() ? childIndex : 0;
        collider = slot->parts[index];
        entity = slot->id;
        trigger = false;
        return true;
    }
    return false;
}

// The touch a manifold of this step stands for: its deepest point (a trigger counts only real
// overlap, solids count from the first contact point), keyed by (trigger collider, the other
// side's entity) for a sensor and by the two entities, smaller first, for solids. None when the
// manifold has no such point or an object is not one of ours.
std::optional<Touch> touchOf(const btPersistentManifold& man) {
    const int points = man.getNumContacts();
    if (points == 0) return std::nullopt;
    const btCollisionObject* o0 = man.getBody0();
    const btCollisionObject* o1 = man.getBody1();
    const bool trig0 = (o0->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
    const bool trig1 = (o1->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
    const bool trigger = trig0 || trig1;
    int best = -1;
    for (int i = 0; i < points; ++i) {
        const float d = man.getContactPoint(i).getDistance();
        if (trigger && d > 0) continue;
        // With distances 0.01, -0.02 and -0.005 the second point is taken; negative means overlap.
        if (best < 0 || d < man.getContactPoint(best).getDistance()) best = i;
    }
    if (best < 0) return std::nullopt;
    const btManifoldPoint& pt = man.getContactPoint(best);
    uint32_t c0, c1, e0, e1;
    bool t0, t1;
    if (!resolve(o0, pt.m_index0, c0, e0, t0) || !resolve(o1, pt.m_index1, c1, e1, t1)) return std::nullopt;
    Touch t;
    t.point = &pt;
    if (trigger) {
        // Side a is the trigger.
        const bool firstIsTrigger = trig0;
        // If trigger 7 touches part 5 of body 3, the key is (7, 3) and the colliders are 7 and 5.
        // Because the body's id is in the key, moving from one part of it to another doesn't end
        // the overlap.
        t.key = PhysicsWorld::Impl::PairKey{firstIsTrigger ? c0 : c1, firstIsTrigger ? e1 : e0, true};
        t.colliderA = firstIsTrigger ? c0 : c1;
        t.colliderB = firstIsTrigger ? c1 : c0;
        t.swapped = !firstIsTrigger;
    } else {
        // Bullet may give the two objects in either order, and sorting by entity gives the pair
        // the same key in each step.
        const bool order = e0 <= e1;
        t.key = PhysicsWorld::Impl::PairKey{order ? e0 : e1, order ? e1 : e0, false};
        t.colliderA = order ? c0 : c1;
        t.colliderB = order ? c1 : c0;
        t.swapped = !order;
    }
    t.objA = t.swapped ? o1 : o0;
    t.objB = t.swapped ? o0 : o1;
    return t;
}

// Orders touches by key, one per key: of several (a body's parts), the one with the lowest
// colliders.
void onePerKey(std::vector<Touch>& touches) {
    // If parts 4 and 5 of body 3 are both in trigger 7, two touches share the key (7, 3). Sorting
    // puts part 4 first and unique keeps that one, so the choice doesn't depend on the order of
    // the manifolds.
    std::stable_sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
        if (x.key != y.key) return x.key < y.key;
        return std::pair(x.colliderA, x.colliderB) < std::pair(y.colliderA, y.colliderB);
    });
    touches.erase(std::unique(touches.begin(), touches.end(),
                              [](const Touch& x, const Touch& y) { return x.key == y.key; }),
                  touches.end());
}

// The step's touches: sensors (a trigger and what is in it) and solids (two colliders in
// contact) in lists of their own, each in key order with one touch per key.
struct Touches {
    std::vector<Touch> sensors;
    std::vector<Touch> solids;
};

Touches gatherTouches(btCollisionDispatcher& dispatcher) {
    Touches touches;
    const int count = dispatcher.getNumManifolds();
    for (int m = 0; m < count; ++m)
        if (std::optional<Touch> t = touchOf(*dispatcher.getManifoldByIndexInternal(m)))
            (t->key.trigger ? touches.sensors : touches.solids).push_back(*t);
    onePerKey(touches.sensors);
    onePerKey(touches.solids);
    return touches;
}

// Where two solids that have just touched met, along which normal (from b towards a) and how
// fast a was moving relative to b at the start of the step.
void addContactDetails(PhysicsWorld::Impl::Event& e, const Touch& t) {
    const btManifoldPoint& p = *t.point;
    // The manifold's normal points from its body 1 towards body 0.
    const btVector3 n = t.swapped ? -p.m_normalWorldOnB : p.m_normalWorldOnB;
    const btVector3 at = p.m_positionWorldOnB;
    // Velocity of a point on a body is v + w x r. A spin of 2 rad/s about z, one metre above the
    // centre of mass, adds (-2, 0, 0). An object that isn't a body counts as standing still.
    auto velAt = [&](const btCollisionObject* o) {
        if (o->getUserIndex() != kSlotBody) return btVector3(0, 0, 0);
        auto* slot = static_cast<const BodySlot*>(o->getUserPointer());
        const btVector3 r = at - slot->body->getCenterOfMassPosition();
        return slot->stepStartVelocity + slot->stepStartAngularVelocity.cross(r);
    };
    e.point = fromBt(at);
    e.normal = fromBt(n);
    e.relativeVelocity = fromBt(velAt(t.objA) - velAt(t.objB));
}

}  // namespace

PhysicsWorld::Impl::Event PhysicsWorld::Impl::pairEvent(EventType type, const PairKey& key,
                                                        const PairState& state) const {
    Event e;
    e.type = type;
    e.key = key;
    const ColliderSlot* a = colliderSlot(state.colliderA);
    const ColliderSlot* b = colliderSlot(state.colliderB);
    e.a = a ? a->collider : nullptr;
    e.b = b ? b->collider : nullptr;
    return e;
}

// Compares two sorted lists in one pass. With old pairs K1 and K3 and touches K2 and K3, K1 ends,
// K2 begins and K3 stays.
void PhysicsWorld::Impl::collectEvents() {
    Touches touches = gatherTouches(dispatcher);
    // The pairs are diffed in one key order, sensors and solids together, so the events of a
    // step come in the same order whichever kind they are.
    std::vector<Touch> all;
    all.reserve(touches.sensors.size() + touches.solids.size());
    // std::merge needs both lists sorted by key, which gatherTouches has seen to.
    std::merge(touches.sensors.begin(), touches.sensors.end(), touches.solids.begin(), touches.solids.end(),
               std::back_inserter(all), [](const Touch& x, const Touch& y) { return x.key < y.key; });

    // Merge the step's touches with the pairs known from the step before: a pair that is gone
    // has ended, a new one has begun, one still there stays.
    auto it = pairs.begin();
    size_t i = 0;
    while (it != pairs.end() || i < all.size()) {
        // The old pair has no touch in this step if the touches have run out or the next one has a
        // larger key.
        const bool takeOld = i == all.size() || (it != pairs.end() && it->first < all[i].key);
        const bool takeNew = it == pairs.end() || (i < all.size() && all[i].key < it->first);
        if (takeOld) {
            // Solids end without an event, and a trigger pair whose "entered" was never delivered
            // gets no "left".
            if (it->first.trigger && it->second.announced)
                queue.push_back(pairEvent(EventType::Left, it->first, it->second));
            it = pairs.erase(it);
            continue;
        }
        const Touch& t = all[i];
        if (takeNew) {
            // Not announced yet: deliver sets that when the event really goes out.
            const PairState st{t.colliderA, t.colliderB, false};
            pairs.emplace(t.key, st);
            Event e = pairEvent(t.key.trigger ? EventType::Entered : EventType::Contact, t.key, st);
            if (!t.key.trigger) addContactDetails(e, t);
            queue.push_back(e);
        } else {
            if (t.key.trigger && it->second.announced)
                queue.push_back(pairEvent(EventType::Stayed, it->first, it->second));
            ++it;
        }
        ++i;
    }
}

void PhysicsWorld::Impl::endPairs(uint32_t colliderId, uint32_t bodyId) {
    for (auto it = pairs.begin(); it != pairs.end();) {
        const PairKey& k = it->first;
        const PairState& st = it->second;
        // One of the two ids is 0 and the other decides. A collider is sought among the pair's
        // colliders, a body in the key, where its id stands for all its parts.
        bool involved = colliderId ? (st.colliderA == colliderId || st.colliderB == colliderId)
                                   : (k.a == bodyId || k.b == bodyId);
        if (!involved) {
            ++it;
            continue;
        }
        if (k.trigger && st.announced) {
            Event e;
            e.type = EventType::Left;
            e.key = k;
            ColliderSlot* a = colliderSlot(st.colliderA);
            ColliderSlot* b = colliderSlot(st.colliderB);
            e.a = a ? a->collider : nullptr;
            e.b = b ? b->collider : nullptr;
            // The pair is erased below, so deliver must not look for it.
            e.fromRemoval = true;
            if (e.a && e.b) queue.push_back(e);
        }
        it = pairs.erase(it);
    }
    // Outside a step's delivery the news goes out at once, while both colliders still exist.
    if (!dispatching && !queue.empty()) dispatch();
}

void PhysicsWorld::Impl::silentlyEndPairs(uint32_t colliderId, uint32_t bodyId) {
    std::erase_if(pairs, [&](const auto& entry) {
        const auto& [k, st] = entry;
        return colliderId ? (st.colliderA == colliderId || st.colliderB == colliderId)
                          : (k.a == bodyId || k.b == bodyId);
    });
    // Queued events hold plain pointers to colliders, so those naming the one being destroyed have
    // to go as well. The id that is 0 matches nothing, as ids start at 1.
    std::erase_if(queue, [&](const Event& e) {
        return e.key.a == colliderId || e.key.b == colliderId || e.key.a == bodyId || e.key.b == bodyId ||
               (e.a && e.a->m_id == colliderId) || (e.b && e.b->m_id == colliderId);
    });
}

void PhysicsWorld::Impl::dispatch() {
    // A call from inside a handler returns here; the outer loop reads the queue's size on each
    // turn and so reaches events added meanwhile.
    if (dispatching) return;
    dispatching = true;
    for (size_t i = 0; i < queue.size(); ++i) {
        // Copied, because a handler may add events and make the vector move its contents.
        Event e = queue[i];
        deliver(e);
    }
    queue.clear();
    dispatching = false;
}

SceneObject* PhysicsWorld::Impl::bodyObjectOf(const Collider& c) const {
    ColliderSlot* s = colliderSlot(c.m_id);
    uint32_t owner = s ? s->ownerBody : 0;
    BodySlot* b = owner ? bodySlot(owner) : nullptr;
    return b ? &b->rigidbody->object() : nullptr;
}

void PhysicsWorld::Impl::deliver(const Event& e) {
    if (!e.a || !e.b) return;
    if (!e.fromRemoval && e.type != EventType::Left) {
        // A handler earlier in this delivery may have removed one side; its pair is gone then.
        auto it = pairs.find(e.key);
        if (it == pairs.end() || !registered(e.a) || !registered(e.b)) return;
        // Set before the handlers run, so if one of them removes a trigger's collider, endPairs
        // still queues the matching "left".
        if (e.type == EventType::Entered || e.type == EventType::Contact) it->second.announced = true;
    }
    if (e.type == EventType::Contact) {
        deliverContact(e, true);
        deliverContact(e, false);
        return;
    }
    deliverTrigger(e.type, *e.a, *e.b);
    deliverTrigger(e.type, *e.b, *e.a);
}

namespace {

// Calls fn on the active components of the collider's object, then on those of its body's object.
// Null stands for no object. The component count is read on each turn, so a handler may add
// components.
template <class Fn>
void eachListener(SceneObject* first, SceneObject* second, Fn&& fn) {
    for (SceneObject* o : {first, second}) {
        if (!o || (o == second && second == first)) continue;
        if (!o->activeInHierarchy()) continue;
        for (size_t i = 0; i < o->componentCount(); ++i) {
            Component& c = o->component(i);
            if (c.isActiveAndEnabled()) fn(c);
        }
    }
}

}  // namespace

void PhysicsWorld::Impl::deliverTrigger(EventType type, Collider& me, Collider& other) {
    SceneObject* own = &me.object();
    SceneObject* body = bodyObjectOf(me);
    // A collider on the body's own object has a single object to tell, so the second one is
    // cleared.
    if (body == own) body = nullptr;
    eachListener(own, body, [&](Component& c) {
        switch (type) {
            case EventType::Entered:
                guardedCall(c, "trigger-entered", [&] { c.onTriggerEntered(other); });
                break;
            case EventType::Stayed:
                guardedCall(c, "trigger-stayed", [&] { c.onTriggerStayed(other); });
                break;
            case EventType::Left:
                guardedCall(c, "trigger-left", [&] { c.onTriggerLeft(other); });
                break;
            case EventType::Contact:
                break;
        }
    });
}

void PhysicsWorld::Impl::deliverContact(const Event& e, bool sideA) {
    Collider& me = sideA ? *e.a : *e.b;
    Collider& other = sideA ? *e.b : *e.a;
    // Checked for each side, since the first side's handlers may have switched a collider off.
    if (!registered(&me) || !registered(&other)) return;
    Contact contact;
    contact.collider = &other;
    contact.thisCollider = &me;
    contact.rigidbody = other.attachedRigidbody();
    contact.point = e.point;
    // The other side sees everything reversed: if a hits a static b at (5, 0, 0), b is told (-5,
    // 0, 0).
    contact.normal = sideA ? e.normal : -e.normal;
    contact.relativeVelocity = sideA ? e.relativeVelocity : -e.relativeVelocity;
    SceneObject* own = &me.object();
    SceneObject* body = bodyObjectOf(me);
    if (body == own) body = nullptr;
    eachListener(own, body, [&](Component& c) { guardedCall(c, "contact", [&] { c.onContact(contact); }); });
}

// --- Queries -----------------------------------------------------------------------------------

namespace {

// Keeps the nearest hit of a ray and the compound child it struck. Boxes are settled exactly in
// needsCollision; the rest goes through Bullet's own test and comes back in addSingleResult.
struct ClosestHit : btCollisionWorld::ClosestRayResultCallback {
    ClosestHit(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
    int childIndex = -1;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        // Bullet declares this method const, yet a box hit has to be recorded in the callback.
        // raycast creates the callback as a non-const object, so casting const away is allowed.
        auto* self = const_cast<ClosestHit*>(this);
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!rayTestBox(*self, *object)) return true;
        // The box is now the nearest hit, so a child index left by an earlier compound hit no
        // longer applies.
        if (m_collisionObject == object) self->childIndex = -1;
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        btScalar f = ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
        // For a compound, Bullet passes the child's index in the triangle field.
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return f;
    }
};

}  // namespace

bool PhysicsWorld::Impl::raycast(const btVector3& from, const btVector3& to, int mask, RaycastHit& hit) {
    ClosestHit cb(from, to);
    // Bullet checks the masks both ways. Static objects accept only dynamic ones, so the ray must
    // carry that bit to hit them; what it may hit is decided by `mask` alone.
    cb.m_collisionFilterGroup = kMaskSolid | kGroupTrigger;
    cb.m_collisionFilterMask = mask;
    world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    uint32_t collider = 0, entity = 0;
    bool trigger = false;
    const btCollisionObject* o = cb.m_collisionObject;
    // On a static mesh the stored number is a triangle, not a child, so it is used only for
    // bodies.
    int child = o->getUserIndex() == kSlotBody ? cb.childIndex : -1;
    if (!resolve(o, child, collider, entity, trigger)) return false;
    ColliderSlot* slot = colliderSlot(collider);
    if (!slot) return false;
    hit.point = fromBt(cb.m_hitPointWorld);
    hit.normal = normalized(fromBt(cb.m_hitNormalWorld));
    // The fraction is relative to the whole ray: 0.25 of a 10 m ray is 2.5 m.
    hit.distance = (to - from).length() * cb.m_closestHitFraction;
    hit.collider = slot->collider;
    hit.rigidbody = slot->collider->attachedRigidbody();
    return true;
}

}  // namespace br
