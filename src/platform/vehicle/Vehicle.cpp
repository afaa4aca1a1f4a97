/*
 * Drives a chassis Rigidbody as a Bullet raycast vehicle. Demands and tuning are stored on
 * Vehicle; its Native part reads them before each simulation step, sets engine force, brake and
 * steering per wheel, lets Bullet apply them, then copies the wheel poses back into m_wheels. The
 * Bullet vehicle is disposable: setTuning and onSwitchOff tear it down, and onPhysicsStep builds a
 * new one whenever valid() fails. It holds raw pointers to the world and body, so valid() must
 * pass before they are used.
 */
#include "platform/vehicle/Vehicle.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderSettings.h"

namespace br {

using detail::fromBt;
using detail::toBt;

namespace {

/// Wheel rays: solid geometry only (never triggers), and never the vehicle's own chassis.
class WheelRaycaster : public btVehicleRaycaster {
  public:
    WheelRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis)
        : m_world(world), m_chassis(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            Callback(const btVector3& f, const btVector3& t, const btCollisionObject* skip)
                : ClosestRayResultCallback(f, t), m_skip(skip) {}
            // The chassis is dropped first, since the rays start at the wheel mounts and could hit
            // it. When rayTestBox returns true the object is withheld from Bullet's own ray test.
            // The const_cast is there because this override is const while rayTestBox takes the
            // callback as writable.
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                if (proxy->m_clientObject == m_skip) return false;
                if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
                auto* self = const_cast<Callback*>(this);
                return !detail::rayTestBox(*self,
                                           *static_cast<const btCollisionObject*>(proxy->m_clientObject));
            }
            const btCollisionObject* m_skip;
        };
        Callback cb(from, to, &m_chassis);
        cb.m_collisionFilterGroup = detail::kGroupDynamic;
        cb.m_collisionFilterMask = detail::kMaskSolid;
        m_world.rayTest(from, to, cb);
        // A null result tells btRaycastVehicle that this wheel has no ground under it.
        if (!cb.hasHit() || !cb.m_collisionObject->hasContactResponse()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }

  private:
    btDynamicsWorld& m_world;
    const btCollisionObject& m_chassis;
};

float lerpf(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

/// The simulation side: a raycast vehicle on the chassis body, updated by the world just before
/// each simulation step.
struct Vehicle::Native : public btActionInterface {
    explicit Native(Vehicle& v) : owner(v) {}
    ~Native() override = default;

    Vehicle& owner;
    PhysicsWorld* world = nullptr;
    btRigidBody* body = nullptr;
    // The body slot's generation at build time; a mismatch in valid() means the vehicle must be
    // rebuilt.
    uint64_t generation = 0;
    std::unique_ptr<WheelRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    bool inWorld = false;
    // Current steering angle in degrees, carried from step to step so that drive() can limit how
    // fast it turns.
    float steerDeg = 0;

    detail::BodySlot* slot() const {
        Rigidbody* rb = owner.chassis();
        return rb ? detail::slotOf(*rb) : nullptr;
    }

    // Compares the stored world with the engine's current one without dereferencing it, so a world
    // that is gone only makes this false. The generation is checked besides the pointer because a
    // new body can be allocated at the old address.
    bool valid() const {
        if (!vehicle || !world || owner.engine().service<PhysicsWorld>() != world) return false;
        detail::BodySlot* s = slot();
        return s && s->body.get() == body && s->generation == generation;
    }

    // With worldAlive false the world pointer is not touched, only forgotten. The vehicle goes
    // before the raycaster, to which it holds a plain pointer. Calling this again after a teardown
    // does nothing more.
    void teardown(bool worldAlive) {
        if (inWorld && worldAlive) std::erase(world->impl().preStepActions, this);
        inWorld = false;
        vehicle.reset();
        raycaster.reset();
        body = nullptr;
        world = nullptr;
    }

    void build(PhysicsWorld& w, detail::BodySlot& s) {
        world = &w;
        body = s.body.get();
        generation = s.generation;
        const VehicleTuning& t = owner.m_tuning;
        btRaycastVehicle::btVehicleTuning bt;
        // Filled in before the wheels are added, because addWheel copies these values into each
        // wheel.
        bt.m_suspensionStiffness = t.suspensionStiffness;
        bt.m_suspensionCompression = t.dampingCompression;
        bt.m_suspensionDamping = t.dampingRelaxation;
        bt.m_maxSuspensionTravelCm = t.maxSuspensionTravelCm;
        bt.m_frictionSlip = t.frictionSlip;
        // The default (6000 N) cannot carry a bus.
        bt.m_maxSuspensionForce = t.maxSuspensionForce;
        raycaster = std::make_unique<WheelRaycaster>(w.impl().world, *body);
        vehicle = std::make_unique<btRaycastVehicle>(bt, body, raycaster.get());
        // Axis indices for right, up and forward: x, y and z.
        vehicle->setCoordinateSystem(0, 1, 2);
        for (const WheelSpec& wheel : t.wheels) {
            // A Bullet body's origin is its centre of mass, so mounts are shifted to match: a
            // mount at height 0.5 with the centre at 0.8 is passed as -0.3.
            btWheelInfo& info =
                vehicle->addWheel(toBt(wheel.position - t.centerOfMass), btVector3(0, -1, 0),
                                  btVector3(-1, 0, 0), t.suspensionRestLength, wheel.radius, bt, wheel.steer);
            info.m_rollInfluence = t.rollInfluence;
        }
        vehicle->resetSuspension();
        w.impl().preStepActions.push_back(this);
        inWorld = true;
        steerDeg = 0;
        recordWheels();
    }

    void recordWheels() {
        // Bounded by both counts, as the Bullet wheels and m_wheels are separate lists. The poses
        // written here are in world space.
        for (int i = 0; i < vehicle->getNumWheels() && static_cast<size_t>(i) < owner.m_wheels.size(); ++i) {
            btWheelInfo& info = vehicle->getWheelInfo(i);
            // Placing the wheel clears its contact flag; the last ray's answer still holds.
            bool contact = info.m_raycastInfo.m_isInContact;
            vehicle->updateWheelTransform(i, false);
            info.m_raycastInfo.m_isInContact = contact;
            const btTransform& tr = info.m_worldTransform;
            WheelState& ws = owner.m_wheels[i];
            ws.position = fromBt(tr.getOrigin());
            ws.rotation = glm::normalize(fromBt(tr.getRotation()));
            ws.grounded = info.m_raycastInfo.m_isInContact;
            ws.steerAngle = info.m_steering * Mathf::kRad2Deg;
        }
    }

    void updateAction(btCollisionWorld*, btScalar dt) override {
        if (!valid()) return;
        Rigidbody* rb = owner.chassis();
        detail::BodySlot* s = slot();
        if (rb->isKinematic() || !s->inWorld) {
            // Held: no driving, the wheels just stay with the body.
            recordWheels();
            return;
        }
        // Forces, brakes and steering are set first because updateVehicle turns them into impulses
        // on the body; the wheels are recorded last to show the result.
        drive(dt);
        vehicle->updateVehicle(dt);
        recordWheels();
    }

    void drive(float dt) {
        const VehicleTuning& t = owner.m_tuning;
        const VehicleDemands& d = owner.m_demands;
        float v = owner.speed();
        // Converts km/h to m/s, so 72 becomes 20. The floor of 1 keeps the division by top below
        // valid for a zero top speed.
        float top = std::max(1.0f, t.topSpeedKmh / 3.6f);

        // Steering lock shrinks with speed. With a maximum of 40 degrees and a factor of 0.5, full
        // steer at half the top speed aims for 40 * 0.75 = 30 degrees. steerDeg then moves towards
        // that by at most steerSpeed * dt.
        float target = d.steer * t.maxSteerAngle * lerpf(1.0f, t.highSpeedSteerFactor, std::fabs(v) / top);
        float maxTurn = t.steerSpeed * dt;
        steerDeg += std::clamp(target - steerDeg, -maxTurn, maxTurn);

        float limit = d.throttle >= 0 ? top : std::max(0.5f, t.reverseTopSpeedKmh / 3.6f);
        float engine = d.throttle * t.maxEngineForce;
        bool sameWay = (d.throttle > 0 && v > 0) || (d.throttle < 0 && v < 0);
        // Engine force fades out over the last tenth below the limit: with a limit of 20 m/s it is
        // full up to 18, half at 19 and zero from 20. Throttle against the direction of travel is
        // not faded, so it can still slow the vehicle at any speed.
        if (sameWay) engine *= std::clamp((limit - std::fabs(v)) / (0.1f * limit), 0.0f, 1.0f);

        // Totals are counted first so that engine and handbrake force are shared among the wheels
        // that take them; a zero total skips its division below.
        int driven = 0, held = 0;
        for (const WheelSpec& w : t.wheels) {
            driven += w.drive;
            held += w.handbrake;
        }
        int count = static_cast<int>(t.wheels.size());
        for (int i = 0; i < count; ++i) {
            const WheelSpec& w = t.wheels[i];
            // The foot brake is split over all wheels, the handbrake only over the held ones. With
            // four wheels, a brake force of 8000 and a handbrake force of 6000 on two of them,
            // full use of both gives 2000 on the free wheels and 5000 on the held ones.
            float brake = d.brake * t.maxBrakeForce / count;
            if (w.handbrake && held) brake += d.handbrake * t.handbrakeForce / held;
            float force = w.drive && driven ? engine / driven : 0.0f;
            if (brake > 0) force = 0;  // the brake wins on its wheel
            // Applies to any wheel with neither brake nor engine force, so undriven wheels drag a
            // little even under throttle.
            if (brake == 0 && force == 0) brake = t.rollingResistance / count;
            vehicle->applyEngineForce(force, i);
            // The simulation takes the brake as the most impulse it may use per step.
            vehicle->setBrake(brake * dt, i);
            vehicle->setSteeringValue(w.steer ? steerDeg * Mathf::kDeg2Rad : 0.0f, i);
        }
    }

    void debugDraw(btIDebugDraw*) override {}
};

Vehicle::Vehicle() : m_tuning(VehicleTuning::bus()), m_native(std::make_unique<Native>(*this)) {
    restWheels();
}

Vehicle::~Vehicle() = default;

Rigidbody* Vehicle::chassis() const {
    return object().getComponent<Rigidbody>();
}

// The wheel list is resized at once, so readers see the new wheel count before the simulation side
// is rebuilt.
void Vehicle::setTuning(const VehicleTuning& tuning) {
    m_tuning = tuning;
    restWheels();
    applyTuningToBody();
    // Rebuilt on the next physics step.
    m_native->teardown(m_native->world && engine().service<PhysicsWorld>() == m_native->world);
}

void Vehicle::applyTuningToBody() {
    Rigidbody* rb = chassis();
    if (!rb) return;
    rb->setMass(m_tuning.mass);
    rb->setCenterOfMass(m_tuning.centerOfMass);
    // Wheel impulses do not wake a sleeping Bullet body, so a parked vehicle that fell asleep
    // would not answer the throttle.
    rb->setSleepingAllowed(false);
}

// Gives every wheel a hanging pose until recordWheels overwrites it: a mount at height 1.0 with a
// rest length of 0.3 puts the wheel at 0.7.
void Vehicle::restWheels() {
    m_wheels.assign(m_tuning.wheels.size(), WheelState{});
    for (size_t i = 0; i < m_wheels.size(); ++i)
        m_wheels[i].position = m_tuning.wheels[i].position - Vector3(0, m_tuning.suspensionRestLength, 0);
}

// The finite check comes before the clamp because std::clamp lets NaN through. An infinite demand
// becomes 0, not full.
void Vehicle::setDemands(const VehicleDemands& d) {
    m_demands.steer = std::clamp(std::isfinite(d.steer) ? d.steer : 0.0f, -1.0f, 1.0f);
    m_demands.throttle = std::clamp(std::isfinite(d.throttle) ? d.throttle : 0.0f, -1.0f, 1.0f);
    m_demands.brake = std::clamp(std::isfinite(d.brake) ? d.brake : 0.0f, 0.0f, 1.0f);
    m_demands.handbrake = std::clamp(std::isfinite(d.handbrake) ? d.handbrake : 0.0f, 0.0f, 1.0f);
}

// Signed speed along the vehicle's forward axis: negative when rolling backwards, and sideways
// sliding does not count. Returns 0 without a chassis.
float Vehicle::speed() const {
    Rigidbody* rb = chassis();
    if (!rb) return 0;
    return glm::dot(rb->velocity(), transform().forward());
}

// Reports wheel 0 only, which reads 0 if that wheel does not steer.
float Vehicle::steerAngle() const {
    return m_wheels.empty() ? 0.0f : m_wheels[0].steerAngle;
}

// Keeps only the heading, dropping pitch and roll: a forward of (1, 0, 0) gives a yaw of 90
// degrees. The lift gives the wheels room above the ground, and clearing both velocities stops the
// old motion from carrying on after the move.
void Vehicle::resetVehicle() {
    Vector3 fwd = transform().forward();
    float yaw = std::atan2(fwd.x, fwd.z) * Mathf::kRad2Deg;
    transform().setPositionAndRotation(transform().position() + Vector3(0, m_tuning.resetLift, 0),
                                       Quat::euler(0, yaw, 0));
    if (Rigidbody* rb = chassis()) {
        rb->setVelocity(Vec3::zero);
        rb->setAngularVelocity(Vec3::zero);
    }
    m_native->steerDeg = 0;
    if (m_native->valid()) m_native->vehicle->resetSuspension();
}

void Vehicle::onWake() {
    // Only logs; the other methods check for a missing chassis themselves and do nothing or return
    // 0.
    if (!chassis()) Log::error("VEHICLE: " + object().name() + " needs a Rigidbody on the same object");
    applyTuningToBody();
}

void Vehicle::onSwitchOn() {
    if (RenderSettings* settings = RenderSettings::of(engine())) settings->enlist(*this);
    applyTuningToBody();
}

void Vehicle::onSwitchOff() {
    if (RenderSettings* settings = RenderSettings::of(engine())) settings->delist(*this);
    m_native->teardown(m_native->world && engine().service<PhysicsWorld>() == m_native->world);
}

// Does nothing while the built vehicle still matches its world and body. Otherwise the old one is
// dropped, touching its world only if that is still the engine's, and a new one is built. With no
// world or no body slot yet, it returns and tries again on the next step.
void Vehicle::onPhysicsStep() {
    PhysicsWorld* world = engine().service<PhysicsWorld>();
    if (m_native->valid()) return;
    m_native->teardown(world && world == m_native->world);
    if (!world) return;
    world->sync();
    Rigidbody* rb = chassis();
    detail::BodySlot* slot = rb ? detail::slotOf(*rb) : nullptr;
    if (!slot) return;
    m_native->build(*world, *slot);
}

}  // namespace br
