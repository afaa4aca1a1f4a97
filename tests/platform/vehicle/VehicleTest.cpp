/*
 * Simulates vehicles on a flat ground with the real physics and judges them by what they do:
 * speed, stopping distance, heading and whether they stay upright. Drive builds the world and lets
 * the vehicle settle, then tests either set the demands directly or add an input component that
 * produces them in each physics step. Demands are listed as steer, throttle, brake, handbrake, and
 * they stay in force until replaced, which several tests rely on after accelerateTo. A step is one
 * frame of 0.02 s, so 50 steps make a second. The numeric limits are bands around the behaviour,
 * not exact results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../physics/PhysicsTestSupport.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/TruckMobileControls.h"
#include "platform/vehicle/Vehicle.h"
#include "platform/vehicle/VehicleInput.h"
#include "support/Advance.h"

namespace br {
namespace {

using test::PhysicsLog;

/// A flat world and one vehicle standing on it, driven through its demands or its input.
struct Drive {
    // Declared before the world, which is built from it, so it is also destroyed after it. The
    // pointers below own nothing: the objects and components belong to the engine.
    Engine engine;
    PhysicsWorld world{engine};
    SceneObject* ground = nullptr;
    SceneObject* bus = nullptr;
    Vehicle* vehicle = nullptr;
    Rigidbody* body = nullptr;

    // Builds the scene in full, so a test starts with a vehicle at rest. The defaults describe the
    // bus; pass another tuning with the size of its body.
    explicit Drive(const VehicleTuning& tuning = VehicleTuning::bus(), Vector3 size = {2.5f, 2.6f, 11.5f}) {
        ground = &engine.createObject("ground");
        // A slab 1 m thick centred at -0.5, so its top face is exactly y = 0 and heights can be
        // read as distance above the ground.
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<BoxCollider>().setSize({4000, 1, 4000});
        bus = &engine.createObject("bus");
        bus->setTag("Player");
        bus->transform().setPosition({0, 0.4f, 0});
        auto& box = bus->addComponent<BoxCollider>();
        box.setSize(size);
        // With a height of 2.6 the box spans 0.6 to 3.2 above the object's origin. At the starting
        // height of 0.4 its underside is 1 m off the ground, so the vehicle stands on its wheels
        // and not on its body.
        box.setCenter({0, 1.9f, 0});
        body = &bus->addComponent<Rigidbody>();
        vehicle = &bus->addComponent<Vehicle>();
        vehicle->setTuning(tuning);
        settle();
    }

    /// Runs whole physics steps (one frame each).
    void steps(int n) { test::advanceFrames(engine, n); }
    // Two simulated seconds for the suspension to come to rest, so later measurements do not
    // include the drop.
    void settle() { steps(100); }

    /// Full throttle until the speed reaches `kmh` (or `maxSeconds` pass); false if it never did.
    bool accelerateTo(float kmh, float maxSeconds = 60) {
        // Full throttle stays set after the return, whether or not the speed was reached. Callers
        // that go on stepping keep accelerating unless they set new demands.
        vehicle->setDemands({0, 1, 0, 0});
        for (int i = 0; i < maxSeconds * 50; ++i) {
            steps(1);
            if (vehicle->speedKmh() >= kmh) return true;
        }
        return false;
    }

    /// Metres rolled from now until stopped with these demands.
    float stoppingDistance(const VehicleDemands& d) {
        // Measured as a straight line between the two positions, which equals the path as long as
        // the vehicle does not steer.
        Vector3 start = bus->transform().position();
        vehicle->setDemands(d);
        // Ends below 0.05 m/s, or after 30 s so that a vehicle that never stops cannot hang the
        // test. In that case the distance so far is returned, so callers should check the speed as
        // well.
        for (int i = 0; i < 50 * 30 && std::fabs(vehicle->speed()) > 0.05f; ++i)
            steps(1);
        return distance(start, bus->transform().position());
    }
};

TEST(Vehicle, BusTopSpeedIsBetween60And80Kmh) {
    Drive d;
    ASSERT_TRUE(d.accelerateTo(50, 30)) << "reaches city speed within 30 s";
    float top = 0;
    // Another 40 s at the full throttle left on by accelerateTo. The highest speed is kept as well
    // as the last one, so an overshoot above the limit is caught even if it settles later.
    for (int i = 0; i < 50 * 40; ++i) {
        d.steps(1);
        top = std::max(top, d.vehicle->speedKmh());
    }
    EXPECT_GE(top, 60.0f);
    EXPECT_LE(top, 80.0f);
    EXPECT_NEAR(d.vehicle->speedKmh(), d.vehicle->tuning().topSpeedKmh, 5.0f) << "holds its top speed";
    // Upright and on its wheels the whole way.
    EXPECT_GT(d.bus->transform().up().y, 0.99f);
    // Stops the test when there are no wheels, as the loop below would then pass without checking
    // anything.
    ASSERT_GT(d.vehicle->wheelCount(), 0u);
    for (size_t i = 0; i < d.vehicle->wheelCount(); ++i)
        EXPECT_TRUE(d.vehicle->wheel(i).grounded);
}

TEST(Vehicle, BusStopsInAFewMetresFromCitySpeed) {
    struct Case {
        const char* name;
        VehicleDemands demands;
    };
    const Case cases[] = {{"brake", {0, 0, 1, 0}}, {"handbrake (the bus's brake button)", {0, 0, 0, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world per case, so both brakes start from the same state and no demand carries
        // over.
        Drive d;
        ASSERT_TRUE(d.accelerateTo(40));
        float metres = d.stoppingDistance(c.demands);
        EXPECT_GT(metres, 4.0f) << "a 10 t bus does not stop on the spot";
        // From 40 km/h, or 11.1 m/s, stopping within 14 m takes an average deceleration of about
        // 4.4 m/s² or more; the lower limit of 4 m rules out anything above about 15 m/s².
        EXPECT_LT(metres, 14.0f);
        // Tells a real stop from the 30 s limit in stoppingDistance running out.
        EXPECT_NEAR(d.vehicle->speed(), 0.0f, 0.05f);
        EXPECT_GT(d.bus->transform().up().y, 0.98f);
    }
}

TEST(Vehicle, ReverseIsSlowAndSpeedIsNegativeBackwards) {
    Drive d;
    // Negative throttle is the request to drive backwards; the brake demand is not involved.
    d.vehicle->setDemands({0, -1, 0, 0});
    d.steps(50 * 10);
    EXPECT_LT(d.vehicle->speed(), -3.0f);
    // Both sides are negative, so this limits how fast it goes backwards, with 2 km/h to spare
    // beyond the tuned reverse speed.
    EXPECT_GE(d.vehicle->speedKmh(), -d.vehicle->tuning().reverseTopSpeedKmh - 2.0f);
    EXPECT_LT(d.bus->transform().position().z, -10.0f);
}

TEST(Vehicle, SteeringRightTurnsTheBusRight) {
    Drive d;
    ASSERT_TRUE(d.accelerateTo(20));
    // Full right lock with light throttle for 3 s, which keeps the bus moving through the turn
    // without pushing it towards its top speed.
    d.vehicle->setDemands({1, 0.3f, 0, 0});
    d.steps(50 * 3);
    EXPECT_GT(d.vehicle->steerAngle(), 5.0f);
    Vector3 fwd = d.bus->transform().forward();
    // The bus starts out facing +z, so the x part of its forward vector is the sine of the turn:
    // 0.3 is about 17 degrees.
    EXPECT_GT(fwd.x, 0.3f) << "heading turned towards +x (right)";
    EXPECT_GT(d.bus->transform().position().x, 1.0f);
    EXPECT_GT(d.bus->transform().up().y, 0.97f) << "does not roll over";
}

TEST(Vehicle, DrivenBusEntersStaysInAndLeavesATrigger) {
    Drive d;
    auto& zone = d.engine.createObject("zone");
    zone.setTag("CheckPoint");
    // The trigger covers z 28 to 32 and y 0 to 3. The bus is 11.5 m long with its front near z =
    // 6, so it starts clear of the zone and the entry is seen as an event.
    zone.transform().setPosition({0, 1.5f, 30});
    auto& c = zone.addComponent<BoxCollider>();
    c.setSize({8, 3, 4});
    c.setTrigger(true);
    auto& zoneLog = zone.addComponent<PhysicsLog>();
    auto& busLog = d.bus->addComponent<PhysicsLog>();
    // The wheels pass under the trigger: their rays must not ride on it.
    d.vehicle->setDemands({0, 1, 0, 0});
    d.steps(50 * 12);
    // Far enough past the zone that the whole length of the bus has left it.
    EXPECT_GT(d.bus->transform().position().z, 60.0f);
    // The origin is still near its resting height of 0.4. Wheels that took the trigger's top at 3
    // m for ground would have lifted the bus well beyond this margin.
    EXPECT_LT(std::fabs(d.bus->transform().position().y - 0.4f), 0.3f);
    // Both sides of the contact are told, each with the other's name: one entry, several stays,
    // one exit, and nothing after the exit.
    for (auto* log : {&zoneLog, &busLog}) {
        std::string other = log == &zoneLog ? "bus" : "zone";
        EXPECT_EQ(log->count("entered:" + other), 1);
        EXPECT_GE(log->count("stayed:" + other), 5);
        EXPECT_EQ(log->count("left:" + other), 1);
        EXPECT_EQ(log->lines.back(), "left:" + other);
    }
}

TEST(Vehicle, KinematicChassisStopsDeadIgnoresThrottleAndDrivesAgainWhenReleased) {
    Drive d;
    ASSERT_TRUE(d.accelerateTo(30));
    d.body->setKinematic(true);
    Vector3 held = d.bus->transform().position();
    d.steps(50);
    // Exact equality is intended: a kinematic body must not creep at all, although the full
    // throttle from accelerateTo is still demanded.
    EXPECT_EQ(d.bus->transform().position(), held);
    EXPECT_EQ(d.vehicle->speed(), 0.0f);

    // No new demands are set here. The throttle that was ignored while kinematic takes effect
    // again by itself.
    d.body->setKinematic(false);
    d.steps(50 * 3);
    EXPECT_GT(d.vehicle->speedKmh(), 10.0f);
    EXPECT_GT(d.bus->transform().position().z, held.z + 5.0f);
}

TEST(Vehicle, FrozenBusHoldsUnderFullThrottle) {
    Drive d;
    d.body->setConstraints(RigidbodyConstraints::FreezeAll);
    Vector3 held = d.bus->transform().position();
    d.vehicle->setDemands({1, 1, 0, 0});
    d.steps(100);
    // A frozen body is still simulated, so a tiny tolerance is allowed here, unlike in the
    // kinematic test.
    EXPECT_LT(distance(held, d.bus->transform().position()), 1e-3f);
    // Lifting the constraints is enough to drive off; the demands set while frozen are still in
    // force.
    d.body->setConstraints(RigidbodyConstraints::None);
    d.steps(100);
    EXPECT_GT(d.bus->transform().position().z, held.z + 1.0f);
}

TEST(Vehicle, ResetPutsAnOverturnedBusBackUprightAndStopped) {
    Drive d;
    // A roll of 170 degrees leaves the bus almost upside down, and the 90 degree turn gives it a
    // heading that differs from the default, so the check that the heading is kept can fail.
    d.bus->transform().setPositionAndRotation({5, 1.5f, 5}, Quat::euler(0, 90, 170));
    d.steps(50 * 3);
    ASSERT_LT(d.bus->transform().up().y, 0.5f) << "lies on its roof";
    d.vehicle->resetVehicle();
    // No step has run since the reset, so the upright pose and zero velocity must be set by the
    // call itself.
    EXPECT_NEAR(d.bus->transform().up().y, 1.0f, 1e-4f);
    EXPECT_EQ(d.body->velocity(), Vec3::zero);
    // Three more seconds show that the pose is stable: the bus was not put back inside the ground
    // or so high that it tips again on landing.
    d.steps(50 * 3);
    EXPECT_GT(d.bus->transform().up().y, 0.99f);
    EXPECT_NEAR(std::fabs(d.bus->transform().forward().x), 1.0f, 0.02f) << "heading kept";
    EXPECT_LT(magnitude(d.body->velocity()), 0.1f);
}

TEST(Vehicle, WheelsFollowTheChassis) {
    Drive d;
    ASSERT_EQ(d.vehicle->wheelCount(), 4u);
    // A jump with no motion in between. After 20 steps, or 0.4 s, the wheels must stand at their
    // tuned offsets from the new position; the bus is not turned, so the offsets can be added
    // without rotating them.
    d.bus->transform().setPosition({100, 0.4f, 0});
    d.steps(20);
    for (size_t i = 0; i < 4; ++i) {
        const WheelState& w = d.vehicle->wheel(i);
        EXPECT_NEAR(w.position.x, 100 + d.vehicle->tuning().wheels[i].position.x, 0.05f);
        EXPECT_NEAR(w.position.y, 0.5f, 0.1f) << "wheel centre one radius above the ground";
        EXPECT_TRUE(w.grounded);
    }
}

TEST(Vehicle, TruckIsQuickerThanTheBus) {
    Drive bus;
    Drive truck(VehicleTuning::truck(), {2.4f, 2.6f, 8.5f});
    ASSERT_TRUE(bus.accelerateTo(50));
    ASSERT_TRUE(truck.accelerateTo(50));
    // The two engines have separate clocks. Both spent the same 2 s settling, so the difference in
    // game time is the difference in acceleration.
    EXPECT_LT(truck.engine.time().gameTime, bus.engine.time().gameTime);
    // Full throttle is still on from accelerateTo, so after 40 more seconds the truck is near its
    // top speed.
    truck.steps(50 * 40);
    EXPECT_GT(truck.vehicle->speedKmh(), 80.0f);
    EXPECT_LE(truck.vehicle->speedKmh(), 95.0f);
}

// --- The standard input component ----------------------------------------------------------

TEST(VehicleInput, TurnsForwardAndReverseIntoThrottleAndBrake) {
    // The first four values go into the input component and the vehicle; the last two are the
    // demands that must come out.
    struct Case {
        bool continuous;
        float speed, forward, reverse;
        float throttle, brake;
    };
    const Case cases[] = {
        // Not continuous: the reverse demand brakes and never drives backwards.
        {false, 0, 1, 0, 1, 0},
        {false, 0, 0, 1, 0, 1},
        {false, -2, 1, 0, 1, 0},
        // Continuous: rolling forwards, forward drives and reverse brakes...
        {true, 5, 1, 0, 1, 0},
        {true, 5, 0, 1, 0, 1},
        // ...stopped or rolling backwards, reverse drives backwards...
        {true, 0, 0, 1, -1, 0},
        {true, -3, 0, 1, -1, 0},
        // ...and forward brakes a backwards roll before it drives.
        {true, -3, 1, 0, 0, 1},
        {true, 0, 1, 0, 1, 0},
        {true, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "continuous " << c.continuous << " v " << c.speed << " f "
                                        << c.forward << " r " << c.reverse);
        // A new vehicle at rest for each row, so the speed given in the row is the only motion.
        Drive d;
        auto& input = d.bus->addComponent<VehicleInput>();
        input.continuousForwardAndReverse = c.continuous;
        input.forwardInput = c.forward;
        input.reverseInput = c.reverse;
        // Handbrake and steering are the same in all rows and must come through unchanged,
        // whichever way forward and reverse are converted.
        input.handbrakeInput = 1;
        input.steerInput = -0.5f;
        // Set along the vehicle's heading, so a negative speed means rolling backwards. A single
        // step follows, because the conversion depends on the speed and more steps would change
        // it.
        d.body->setVelocity(d.bus->transform().forward() * c.speed);
        d.steps(1);
        EXPECT_EQ(input.lastDemands().throttle, c.throttle);
        EXPECT_EQ(input.lastDemands().brake, c.brake);
        EXPECT_EQ(input.lastDemands().handbrake, 1.0f);
        EXPECT_EQ(input.lastDemands().steer, -0.5f);
        EXPECT_EQ(d.vehicle->demands().throttle, c.throttle) << "handed to the vehicle in the same step";
    }
}

// An extension the way the game writes one: its own steering source, the kit's conversion.
class WheelSteeredInput : public VehicleInput {
  public:
    // Stands for the game's own steering control; the test writes it and the class reads it.
    float hudWheel = 0;
    // Counts the calls, to show that the input is read once per physics step.
    int reads = 0;

  protected:
    // Fills just the inherited steering field. The base class calls this before it converts its
    // fields into demands, so forward and reverse set from outside still go through the usual
    // conversion.
    void readInput() override {
        ++reads;
        steerInput = hudWheel;
    }
};

TEST(VehicleInput, ExtensionReadsItsSteeringEveryPhysicsStepBeforeTheVehicle) {
    Drive d;
    auto& input = d.bus->addComponent<WheelSteeredInput>();
    input.hudWheel = 0.75f;
    input.forwardInput = 1;
    // The component was added after the vehicle had settled, so exactly these three steps count as
    // reads.
    d.steps(3);
    EXPECT_EQ(input.reads, 3);
    EXPECT_EQ(d.vehicle->demands().steer, 0.75f);
    EXPECT_EQ(d.vehicle->demands().throttle, 1.0f);
}

TEST(VehicleInput, ResetKeyResetsTheVehicleAtTheNextPhysicsStep) {
    Drive d;
    auto& input = d.bus->addComponent<VehicleInput>();
    // Puts the bus on its side; one step does not bring it upright, so the upright pose at the end
    // can come from the reset alone.
    d.bus->transform().setRotation(Quat::euler(0, 0, 90));
    d.steps(1);
    input.pressKey('X');
    EXPECT_FALSE(input.resetRequested());
    // The key press just records a request. The reset happens in the next physics step, which also
    // clears the request so that it does not repeat.
    input.pressKey(input.resetVehicleKey);
    EXPECT_TRUE(input.resetRequested());
    d.steps(1);
    EXPECT_FALSE(input.resetRequested());
    EXPECT_GT(d.bus->transform().up().y, 0.99f);
}

TEST(VehicleInput, InteriorSteeringWheelTurnsWithTheRoadWheels) {
    Drive d;
    auto& model = d.engine.createObject("wheelModel", d.bus);
    Quaternion rest = Quat::euler(30, 0, 0);
    // The tilt has to be set before the input component first runs, because that pose is kept as
    // the rest pose from which later turns are made.
    model.transform().setLocalRotation(rest);
    auto& input = d.bus->addComponent<VehicleInput>();
    input.steeringWheelModel = &model;
    input.speedmove = 2;
    input.steeringWheelRotateAround = VehicleInput::RotateAround::ZAxis;
    input.steerInput = 1;
    // The road wheels take time to reach full lock. The angle is read after one second and must
    // exceed 20 degrees, so the turn being compared is a large one.
    d.steps(50);
    float steer = d.vehicle->steerAngle();
    ASSERT_GT(steer, 20.0f);
    EXPECT_TRUE(
        glm::all(glm::epsilonEqual(glm::vec4(input.orgSteeringWheelRot.x, input.orgSteeringWheelRot.y,
                                             input.orgSteeringWheelRot.z, input.orgSteeringWheelRot.w),
                                   glm::vec4(rest.x, rest.y, rest.z, rest.w), 1e-5f)));
    // The model turns by the road wheel angle times 3 times speedmove: 30 degrees at the wheels
    // would give 180 here. Multiplying on the right of the rest pose makes it turn about its own
    // tilted axis, as a steering wheel on its column does.
    Quaternion expected = rest * Quat::angleAxis(steer * 3 * 2, Vec3::forward);
    EXPECT_LT(Quat::angle(model.transform().localRotation(), expected), 0.5f);
}

// --- The truck's mobile controls -----------------------------------------------------------

TEST(TruckMobileControls, ModeComesFromItsNumberAndShowsItsUi) {
    Drive d(VehicleTuning::truck());
    auto& buttons = d.engine.createObject("buttons");
    auto& wheel = d.engine.createObject("wheel");
    auto& stick = d.engine.createObject("stick");
    auto& controls = d.bus->addComponent<TruckMobileControls>();
    controls.touchButtonsUI = &buttons;
    controls.steeringWheelUI = &wheel;
    controls.joystickUI = &stick;
    // The rows run on the same component, so a mode must also hide what the previous one showed.
    // Tilt has no UI of its own and shows none of the three; 7 and -1 end up in the joystick mode
    // like 3.
    const struct {
        int number;
        MobileControlMode mode;
        bool buttons, wheel, stick;
    } cases[] = {
        {2, MobileControlMode::SteeringWheel, false, true, false},
        {0, MobileControlMode::TouchButtons, true, false, false},
        {1, MobileControlMode::Tilt, false, false, false},
        {3, MobileControlMode::Joystick, false, false, true},
        {7, MobileControlMode::Joystick, false, false, true},
        {-1, MobileControlMode::Joystick, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        controls.setMobileControlMode(c.number);
        EXPECT_EQ(controls.mode(), c.mode);
        EXPECT_EQ(buttons.activeSelf(), c.buttons);
        EXPECT_EQ(wheel.activeSelf(), c.wheel);
        EXPECT_EQ(stick.activeSelf(), c.stick);
    }
}

TEST(TruckMobileControls, ButtonsDriveBrakeReverseAndSteerTheTruck) {
    Drive d(VehicleTuning::truck(), {2.4f, 2.6f, 8.5f});
    auto& controls = d.bus->addComponent<TruckMobileControls>();
    // A pressed button stays down until released, so one call drives the truck for the whole 4 s.
    controls.press(MobileButton::Gas);
    d.steps(50 * 4);
    EXPECT_GT(d.vehicle->speedKmh(), 15.0f);
    // Pressed while Gas is still held: the two act together, and the truck must be moving for the
    // steering to change its heading.
    controls.press(MobileButton::Right);
    d.steps(50);
    EXPECT_EQ(controls.lastDemands().steer, 1.0f);
    EXPECT_GT(d.bus->transform().forward().x, 0.1f);
    // Lets go of Gas and Right; otherwise Gas would still be held together with the brake.
    controls.releaseAll();
    controls.press(MobileButton::Brake);
    d.steps(1);
    EXPECT_EQ(controls.lastDemands().brake, 1.0f) << "rolling forwards: the brake pedal brakes";
    // The button is never let go. The truck first brakes to a stop, and the same press then turns
    // into reverse throttle, as in the continuous mode of VehicleInput.
    d.steps(50 * 5);
    EXPECT_LT(d.vehicle->speed(), -0.5f) << "stopped: the brake pedal reverses";

    controls.releaseAll();
    controls.setMobileControlMode(2);
    // The mode selects which source steers. This value is still stored when tilt is chosen below,
    // yet the demand must then follow the tilt value alone.
    controls.steeringWheelInput = -0.4f;
    d.steps(1);
    EXPECT_EQ(controls.lastDemands().steer, -0.4f);
    controls.setMobileControlMode(1);
    controls.tiltInput = 0.6f;
    d.steps(1);
    EXPECT_EQ(controls.lastDemands().steer, 0.6f);
}

}  // namespace
}  // namespace br
