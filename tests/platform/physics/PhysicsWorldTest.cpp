/*
 * Runs short simulations and checks where bodies end up and which callbacks their objects receive.
 * A typical test places objects, sets velocity or gravity, advances a fixed number of steps and
 * then reads transforms, velocities or PhysicsLog lines. The expected numbers rest on 50 steps to
 * a second, so a body at 5 m/s covers 0.1 m a step. Many tests switch gravity off, so that the
 * motion follows from the velocity or impulse they set.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "PhysicsTestSupport.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RaycastHit.h"

namespace br {
namespace {

using test::PhysicsLog;
using test::PhysicsScene;

TEST(PhysicsWorld, RegistersWithTheEngineAndLeavesWhenDestroyed) {
    Engine engine;
    {
        // The inner scope ends the world while the engine lives on. Both lookups must then give
        // null, or the engine would keep a pointer to a destroyed world.
        PhysicsWorld world(engine);
        EXPECT_EQ(engine.physics(), &world);
        EXPECT_EQ(engine.service<PhysicsWorld>(), &world);
    }
    EXPECT_EQ(engine.physics(), nullptr);
    EXPECT_EQ(engine.service<PhysicsWorld>(), nullptr);
}

TEST(PhysicsWorld, BoxFallsAndRestsOnTheGround) {
    PhysicsScene s;
    s.ground();
    auto& b = s.box("crate", {0, 3, 0});
    // The crate drops 2.5 m, which takes about 0.7 s, so the three seconds leave ample time to
    // settle. At rest its centre is half its height above the ground.
    s.steps(150);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(magnitude(b.getComponent<Rigidbody>()->velocity()), 0.0f, 0.05f);
}

TEST(PhysicsWorld, MoreTouchingPairsThanTheContactPoolsHoldAllRestOnTheGround) {
    // 20 x 20 crates on the ground and each on its neighbours: well over the world's starting
    // contact pools, so the contacts past them come from the heap and must work as well.
    PhysicsScene s;
    s.ground();
    std::vector<SceneObject*> crates;
    for (int i = 0; i < 20; ++i)
        for (int k = 0; k < 20; ++k)
            crates.push_back(&s.box("crate", {static_cast<float>(i) * 1.02f, 0.6f, static_cast<float>(k) * 1.02f}));
    // A pitch of 1.02 leaves 2 cm between crates 1 m wide, and a centre at 0.6 lets each drop 10
    // cm before it lands.
    s.steps(120);
    // ASSERT ends the test at the first bad crate instead of printing up to 400 failures.
    for (SceneObject* c : crates)
        ASSERT_NEAR(c->transform().position().y, 0.5f, 0.05f) << "a crate sank or was thrown";
}

TEST(PhysicsWorld, ContactWithSolidColliderIsReportedOnceWithTheOtherTag) {
    PhysicsScene s;
    auto& wall = s.engine.createObject("wall");
    wall.setTag("GameOver");
    wall.transform().setPosition({0, 1, 5});
    wall.addComponent<BoxCollider>().setSize({4, 2, 1});
    auto& wallLog = wall.addComponent<PhysicsLog>();

    auto& bus = s.box("bus", {0, 1, 0}, {1, 1, 1}, 100);
    bus.setTag("Player");
    auto* rb = bus.getComponent<Rigidbody>();
    rb->setUseGravity(false);
    auto& busLog = bus.addComponent<PhysicsLog>();
    // The wall's near face is at z = 4.5 and the front of the bus at 0.5, so the gap of 4 m closes
    // in 0.8 s, about 40 steps.
    rb->setVelocity({0, 0, 5});
    s.steps(100);  // hits the wall after ~0.8 s and stays pressed against it

    // The remaining steps of pressing against the wall must add no lines: a contact is reported
    // when touching begins, not on each step. The wall hears it too, although it has no body.
    EXPECT_EQ(busLog.count("contact:wall:GameOver"), 1);
    EXPECT_EQ(wallLog.count("contact:bus:Player"), 1);
    ASSERT_EQ(busLog.contacts.size(), 1u);
    // Each side gets the contact from its own point of view. The normal points towards the
    // receiver, so it is -z for the bus and +z for the wall, and rigidbody is the other side's
    // body, which is null for the static wall.
    const Contact& c = busLog.contacts[0];
    EXPECT_NEAR(c.normal.z, -1.0f, 0.01f) << "normal points from the wall towards the bus";
    EXPECT_NEAR(c.point.z, 4.5f, 0.1f);
    // This is the speed of approach, near 5 m/s, not what is left after the wall has stopped the
    // bus.
    EXPECT_GT(c.relativeVelocity.z, 4.0f);
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(wallLog.contacts[0].rigidbody, rb);
    EXPECT_NEAR(wallLog.contacts[0].normal.z, 1.0f, 0.01f);
}

TEST(PhysicsWorld, BodySwitchedKinematicStopsDeadAndRollsAgainWhenReleased) {
    PhysicsScene s;
    s.ground();
    auto& ball = s.engine.createObject("ball");
    ball.transform().setPosition({0, 0.5f, 0});
    ball.addComponent<SphereCollider>().setRadius(0.5f);
    auto& rb = ball.addComponent<Rigidbody>();
    rb.setMass(10);
    rb.setVelocity({4, 0, 0});
    s.steps(10);
    ASSERT_GT(rb.velocity().x, 2.0f);

    // The velocity must be zero straight after the call, before another step runs.
    rb.setKinematic(true);
    EXPECT_EQ(rb.velocity(), Vec3::zero);
    Vector3 held = ball.transform().position();
    // Pushes on a kinematic body must have no effect. On 10 kg this impulse alone would otherwise
    // give 10 m/s, and the position below is compared exactly.
    rb.addImpulse({100, 0, 0});
    rb.addForce({1000, 0, 0});
    s.steps(20);
    EXPECT_EQ(ball.transform().position(), held);
    EXPECT_EQ(rb.velocity(), Vec3::zero);

    rb.setKinematic(false);
    // An impulse of 30 on 10 kg gives 3 m/s, at most 1.2 m in the 20 steps. The limits below leave
    // room for what friction takes while the ball starts to roll.
    rb.addImpulse({30, 0, 0});
    s.steps(20);
    EXPECT_GT(ball.transform().position().x, held.x + 0.5f);
    EXPECT_GT(rb.velocity().x, 1.0f);
}

// One row of the table below: the constraints to set and what the same impulse may still do to the
// body.
struct ConstraintCase {
    const char* name;
    RigidbodyConstraints constraints;
    Vector3 expectMoves;  // 1 where the position may change under the impulse
    bool expectSpin;      // the off-centre impulse may turn the body
};

TEST(PhysicsWorld, FrozenConstraintsHoldUnderImpulses) {
    using C = RigidbodyConstraints;
    const ConstraintCase cases[] = {
        {"none", C::None, {1, 1, 1}, true},
        {"freeze x", C::FreezePositionX, {0, 1, 1}, true},
        {"freeze y", C::FreezePositionY, {1, 0, 1}, true},
        {"freeze z", C::FreezePositionZ, {1, 1, 0}, true},
        {"freeze position", C::FreezePosition, {0, 0, 0}, true},
        {"freeze rotation", C::FreezeRotation, {1, 1, 1}, false},
        {"freeze all", C::FreezeAll, {0, 0, 0}, false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        PhysicsScene s;
        // High up and with no ground in the scene, so nothing but the impulse acts on the box.
        auto& b = s.box("b", {0, 10, 0});
        auto* rb = b.getComponent<Rigidbody>();
        rb->setUseGravity(false);
        rb->setConstraints(tc.constraints);
        s.steps(1);
        Vector3 start = b.transform().position();
        Quaternion startRot = b.transform().rotation();
        // With a mass of 1 the impulse gives 3, 4 and 5 m/s on the three axes, so in 0.6 s each
        // free axis moves far more than the 0.5 m asked for. The point of attack is in world space
        // and off the centre, and the lever (0.5, 0.5, 0) yields a torque of (2.5, -2.5, 0.5).
        rb->addImpulseAtPosition({3, 4, 5}, start + Vector3(0.5f, 0.5f, 0));
        s.steps(30);
        Vector3 moved = b.transform().position() - start;
        for (int axis = 0; axis < 3; ++axis) {
            // A frozen axis is compared with exactly zero, so a constraint that lets the body
            // drift and pulls it back would fail.
            if (tc.expectMoves[axis] > 0)
                EXPECT_GT(std::fabs(moved[axis]), 0.5f) << "axis " << axis;
            else
                EXPECT_EQ(moved[axis], 0.0f) << "axis " << axis;
        }
        // Position and rotation are frozen separately: "freeze position" still lets the body turn
        // on the spot.
        float turned = Quat::angle(startRot, b.transform().rotation());
        if (tc.expectSpin)
            EXPECT_GT(turned, 5.0f);
        else
            EXPECT_EQ(turned, 0.0f);
    }
}

// There is no ground, so the falling box is still moving when it is measured. The tolerance covers
// the difference between stepped motion and the smooth formula, while the floating box must not
// have moved at all.
TEST(PhysicsWorld, GravityCanBeSwitchedOffPerBody) {
    PhysicsScene s;
    auto& floating = s.box("floating", {0, 5, 0});
    floating.getComponent<Rigidbody>()->setUseGravity(false);
    auto& falling = s.box("falling", {5, 5, 0});
    s.steps(50);  // one second: a free fall of about 5 m
    EXPECT_EQ(floating.transform().position().y, 5.0f);
    EXPECT_NEAR(falling.transform().position().y, 0.0f, 0.15f);
}

TEST(PhysicsWorld, MovingBodyEntersStaysInAndLeavesAStaticTrigger) {
    PhysicsScene s;
    auto& zone = s.trigger("zone", {0, 0, 5}, {4, 4, 2});
    zone.setTag("CheckPoint");
    auto& zoneLog = zone.addComponent<PhysicsLog>();
    auto& mover = s.box("mover", {0, 0, 0});
    auto* rb = mover.getComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setDrag(0);
    auto& moverLog = mover.addComponent<PhysicsLog>();
    // The zone spans z from 4 to 6 and the mover reaches 0.5 either side of its centre, so they
    // overlap while the centre goes from 3.5 to 6.5. That is 3 m or about 30 steps, and the 100
    // steps carry the mover well past it.
    rb->setVelocity({0, 0, 5});
    s.steps(100);

    // Both sides must hear the same story, each naming the other: one enter first, stays in
    // between and one leave last.
    for (auto* log : {&zoneLog, &moverLog}) {
        std::string other = log == &zoneLog ? "mover" : "zone";
        EXPECT_EQ(log->count("entered:" + other), 1);
        EXPECT_GE(log->count("stayed:" + other), 10);
        EXPECT_EQ(log->count("left:" + other), 1);
        // Guards front() and back(), which are undefined on an empty vector.
        ASSERT_FALSE(log->lines.empty());
        EXPECT_EQ(log->lines.front(), "entered:" + other);
        EXPECT_EQ(log->lines.back(), "left:" + other);
    }
    // The trigger pushes nothing.
    EXPECT_NEAR(rb->velocity().z, 5.0f, 1e-3f);
}

TEST(PhysicsWorld, KinematicBodyMovedByPhysicsMovesEntersATrigger) {
    PhysicsScene s;
    auto& door = s.trigger("DriveIn", {0, 1, 4}, {2, 2, 1});
    auto& walker = s.engine.createObject("walker");
    walker.transform().setPosition({0, 1, 0});
    auto& cap = walker.addComponent<CapsuleCollider>();
    cap.setRadius(0.3f);
    cap.setHeight(1.8f);
    auto& rb = walker.addComponent<Rigidbody>();
    rb.setKinematic(true);
    auto& log = walker.addComponent<PhysicsLog>();
    auto& doorLog = door.addComponent<PhysicsLog>();
    for (int i = 0; i < 100; ++i) {
        // Each target is computed from the position reached so far, so the walker ends at 100 x
        // 0.06 = 6 m only if each step completes its move. On the way it overlaps the door from
        // about z = 3.2 to 4.8.
        rb.movePosition(walker.transform().position() + Vector3(0, 0, 0.06f));
        s.steps(1);
    }
    EXPECT_NEAR(walker.transform().position().z, 6.0f, 1e-3f);
    EXPECT_EQ(log.count("entered:DriveIn"), 1);
    EXPECT_EQ(log.count("left:DriveIn"), 1);
    EXPECT_EQ(doorLog.count("entered:walker"), 1);
}

TEST(PhysicsWorld, HeldKinematicBodyKeepsStayingInItsTrigger) {
    PhysicsScene s;
    auto& zone = s.trigger("zone", {0, 0, 0}, {6, 4, 6});
    auto& zoneLog = zone.addComponent<PhysicsLog>();
    auto& bus = s.box("bus", {0, 0, 0});
    bus.getComponent<Rigidbody>()->setUseGravity(false);
    s.steps(3);
    bus.getComponent<Rigidbody>()->setKinematic(true);
    // The bus starts inside the zone, so the first steps have already logged its entry. Clearing
    // the log leaves just the kinematic steps to count.
    zoneLog.lines.clear();
    s.steps(20);
    // One "stayed" for each step, with no leave and second entry caused by the switch to
    // kinematic.
    EXPECT_EQ(zoneLog.count("stayed:bus"), 20);
    EXPECT_EQ(zoneLog.count("left:bus"), 0);
    EXPECT_EQ(zoneLog.count("entered:bus"), 0);
}

TEST(PhysicsWorld, SwitchingOffAnOverlappedTriggerReportsLeft) {
    for (bool wholeObject : {false, true}) {
        SCOPED_TRACE(wholeObject ? "object switched off" : "collider disabled");
        PhysicsScene s;
        auto& zone = s.trigger("zone", {0, 0, 0}, {4, 4, 4});
        auto& zoneLog = zone.addComponent<PhysicsLog>();
        auto& bus = s.box("bus", {0, 0, 0});
        bus.getComponent<Rigidbody>()->setUseGravity(false);
        auto& busLog = bus.addComponent<PhysicsLog>();
        // The first step reports the entry and the other two report a stay, which is where the
        // count of 2 at the end comes from.
        s.steps(3);
        ASSERT_EQ(busLog.count("entered:zone"), 1);
        if (wholeObject)
            zone.setActive(false);
        else
            zone.getComponent<BoxCollider>()->setEnabled(false);
        // No step has run since the switch, so "left" must be delivered during the call itself.
        EXPECT_EQ(busLog.count("left:zone"), 1);
        // The zone's own components hear it only while their object is still on.
        EXPECT_EQ(zoneLog.count("left:bus"), wholeObject ? 0 : 1);
        // Further steps must neither repeat the "left" nor add a "stayed".
        s.steps(5);
        EXPECT_EQ(busLog.count("left:zone"), 1);
        EXPECT_EQ(busLog.count("stayed:zone"), 2);
    }
}

// A checkpoint switches itself off when the bus enters it: the bus hears "left" once, after
// the enter handler returns, and never a "stayed".
class SwitchOffOnEnter : public Component {
  public:
    void onTriggerEntered(Collider&) override { object().setActive(false); }
};

TEST(PhysicsWorld, TriggerSwitchedOffByItsOwnEnterHandlerLeavesCleanly) {
    PhysicsScene s;
    auto& cp = s.trigger("checkpoint", {0, 0, 3}, {4, 4, 1});
    cp.addComponent<SwitchOffOnEnter>();
    auto& bus = s.box("bus", {0, 0, 0});
    bus.getComponent<Rigidbody>()->setUseGravity(false);
    // The checkpoint's near face is at z = 2.5 and the front of the bus at 0.5, so they meet after
    // 2 m, around step 20 of 60.
    bus.getComponent<Rigidbody>()->setVelocity({0, 0, 5});
    auto& log = bus.addComponent<PhysicsLog>();
    s.steps(60);
    // Comparing the whole log checks the order and rules out extra lines at once.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"entered:checkpoint", "left:checkpoint"}));
}

TEST(PhysicsWorld, TriggerOnABodysChildMovesWithItAndReportsToTheBodysObject) {
    PhysicsScene s;
    s.ground();
    auto& bus = s.box("bus", {0, 1, 0}, {2, 2, 6}, 1000);
    auto& door = s.engine.createObject("door", &bus);
    door.setTag("DriveIn");
    door.transform().setLocalPosition({2, 0, 0});
    auto& doorBox = door.addComponent<BoxCollider>();
    doorBox.setSize({1, 2, 1});
    doorBox.setTrigger(true);
    // The door has no body of its own, so its collider belongs to the parent's. This must hold
    // before the first step has run.
    EXPECT_EQ(doorBox.attachedRigidbody(), bus.getComponent<Rigidbody>());
    auto& busLog = bus.addComponent<PhysicsLog>();

    auto& walker = s.engine.createObject("walker");
    // The walker waits where the door will arrive: the bus moves to (10, 1, 10) and the door sits
    // 2 to its right. The solid box of the bus then ends at x = 11, short of the walker's surface
    // at 11.7, so only the trigger meets it.
    walker.transform().setPosition({12, 1, 10});
    walker.addComponent<SphereCollider>().setRadius(0.3f);
    walker.addComponent<Rigidbody>().setKinematic(true);
    auto& walkerLog = walker.addComponent<PhysicsLog>();
    s.steps(10);
    // The parked bus is moved by code; its door trigger goes with it.
    bus.transform().setPosition({10, 1, 10});
    s.steps(3);
    EXPECT_NEAR(door.transform().position().x, 12.0f, 0.05f);
    // The walker is told the name of the collider's own object, the door, while the other side of
    // the event goes to the object that holds the body.
    EXPECT_EQ(walkerLog.count("entered:door"), 1);
    EXPECT_EQ(busLog.count("entered:walker"), 1) << "a child's trigger reports to its body's object";
    EXPECT_EQ(busLog.count("entered:bus"), 0) << "a body never meets its own trigger";
}

// Counts the step callbacks a component receives, to compare with the world's own count.
class CountSteps : public Component {
  public:
    int steps = 0;
    void onPhysicsStep() override { ++steps; }
};

TEST(PhysicsWorld, NoStepsAtTimeScaleZero) {
    PhysicsScene s;
    auto& b = s.box("b", {0, 5, 0});
    auto& counter = b.addComponent<CountSteps>();
    // Frames still advance at scale 0 but bring no physics step, so gravity leaves the box at
    // exactly 5.
    s.engine.setTimeScale(0);
    s.steps(50);
    EXPECT_EQ(counter.steps, 0);
    EXPECT_EQ(s.world.stepCount(), 0);
    EXPECT_EQ(b.transform().position().y, 5.0f);
    s.engine.setTimeScale(1);
    s.steps(5);
    // Five frames give five steps: the 50 paused frames are not caught up afterwards.
    EXPECT_EQ(counter.steps, 5);
    EXPECT_EQ(s.world.stepCount(), 5);
}

TEST(PhysicsWorld, ChildColliderIsPartOfItsParentsBody) {
    PhysicsScene s;
    s.ground();
    auto& cart = s.engine.createObject("cart");
    cart.setTag("Player");
    cart.transform().setPosition({0, 3, 0});
    // The body is added first and its own object has no collider. The box added to the child later
    // must still join it.
    auto& rb = cart.addComponent<Rigidbody>();
    rb.setMass(50);
    auto& wheel = s.engine.createObject("bumper", &cart);
    wheel.transform().setLocalPosition({0, -1, 0});
    wheel.addComponent<BoxCollider>().setSize({1, 0.5f, 1});
    auto& cartLog = cart.addComponent<PhysicsLog>();
    s.steps(100);
    // The body rests on its child's box: the object stands 1 m + a quarter metre above the ground.
    EXPECT_NEAR(cart.transform().position().y, 1.25f, 0.05f);
    EXPECT_NEAR(wheel.transform().position().y, 0.25f, 0.05f);
    EXPECT_EQ(wheel.getComponent<BoxCollider>()->attachedRigidbody(), &rb);
    // The box that touches the ground is on the child, but the contact is reported to the object
    // with the body.
    EXPECT_EQ(cartLog.count("contact:ground:Ground"), 1);
}

TEST(PhysicsWorld, StaticColliderFollowsItsObjectAndRaycastsSeeIt) {
    PhysicsScene s;
    auto& post = s.engine.createObject("post");
    post.transform().setPosition({0, 0, 10});
    post.addComponent<BoxCollider>().setSize({1, 4, 1});
    // Spans z from 4 to 6, in front of the post, so the ray meets it first whenever triggers
    // count.
    s.trigger("ghost", {0, 0, 5}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(s.world.raycast({0, 0, 0}, {0, 0, 1}, 50, hit));
    EXPECT_EQ(hit.collider->object().name(), "post") << "triggers are not hit by default";
    // The distance is to the near face: the centre at 10 less half the depth of 1.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    ASSERT_TRUE(s.world.raycast({0, 0, 0}, {0, 0, 1}, 50, hit, true));
    EXPECT_EQ(hit.collider->object().name(), "ghost");

    // The post has no body, so its collider must take the new place from the transform. A step
    // runs before the next query.
    post.transform().setPosition({0, 0, 20});
    s.steps(1);
    ASSERT_TRUE(s.world.raycast({0, 0, 0}, {0, 0, 1}, 50, hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
    // The range of 10 ends short of the face at 19.5.
    EXPECT_FALSE(s.world.raycast({0, 0, 0}, {0, 0, 1}, 10, hit));

    // No step follows, so an object that is switched off must drop out of raycasts at once.
    post.setActive(false);
    EXPECT_FALSE(s.world.raycast({0, 0, 0}, {0, 0, 1}, 50, hit));
}

TEST(PhysicsWorld, SettingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    PhysicsScene s;
    auto& b = s.box("b", {0, 0, 0});
    auto* rb = b.getComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setVelocity({1, 0, 0});
    s.steps(5);
    b.transform().setPosition({100, 0, 0});
    s.steps(5);
    // Five steps at 1 m/s add 0.1 m to the new position. Treating the jump as motion would show up
    // as a huge velocity instead.
    EXPECT_NEAR(b.transform().position().x, 100.1f, 1e-3f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
}

TEST(PhysicsWorld, DynamicBodyLandsOnAStaticMesh) {
    PhysicsScene s;
    auto& road = s.engine.createObject("road");
    // A flat square of 20 x 20 at y = 0 made of two triangles. For indices a, b, c the product (b
    // - a) x (c - a) points up for both, so keep this order when changing the mesh.
    road.addComponent<MeshCollider>().setMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
                                              {0, 2, 1, 0, 3, 2});
    auto& b = s.box("b", {0, 2, 0});
    s.steps(100);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.05f);
}

// Folds the pose and velocity of the objects into one number. The order of the objects matters,
// and each must have a Rigidbody because the pointer is used unchecked.
uint64_t hashState(PhysicsScene& s, const std::vector<SceneObject*>& objects) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](float f) {
        uint32_t bits;
        // Hashes the exact bits, so a difference in the last place counts, and so does 0 against
        // -0. Copying with memcpy reads them without breaking the aliasing rules.
        std::memcpy(&bits, &f, 4);
        h = (h ^ bits) * 1099511628211ull;
    };
    for (SceneObject* o : objects) {
        Vector3 p = o->transform().position();
        Quaternion q = o->transform().rotation();
        Vector3 v = o->getComponent<Rigidbody>()->velocity();
        for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z, v.x, v.y, v.z})
            mix(f);
    }
    (void)s;
    return h;
}

// Drops 30 spinning boxes into a pile and returns the hash of the result. The scene is local, so
// each call starts from a new engine and world.
uint64_t runPile() {
    PhysicsScene s;
    s.ground();
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 30; ++i) {
        // Layers 1.1 m apart keep the boxes from overlapping at the start, and the shifts in x and
        // z make them topple. For i = 4 the position is (0.4, 5.4, 1.2).
        auto& b = s.box("b" + std::to_string(i), {(i % 3) * 0.4f, 1.0f + i * 1.1f, (i % 5) * 0.3f});
        // Spins that grow with i make the collisions irregular, so a small difference between two
        // runs spreads instead of dying out.
        b.getComponent<Rigidbody>()->setAngularVelocity({10.0f * i, 0, 5});
        objects.push_back(&b);
    }
    s.steps(200);
    return hashState(s, objects);
}

// The two runs are compared with each other and not with a stored hash, so this asks for
// repeatability within one process, not for equal results across machines.
TEST(PhysicsWorld, SameInputsGiveTheSameRun) {
    uint64_t first = runPile();
    uint64_t second = runPile();
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace br
