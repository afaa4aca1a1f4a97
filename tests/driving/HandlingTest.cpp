#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "content/BusBuilder.h"
#include "content/BusFleet.h"
#include "driving/BusInput.h"
#include "driving/Constants.h"
#include "gameplay/SavedKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/Vehicle.h"
#include "support/Advance.h"
#include "support/ShippedContent.h"

using namespace br;

namespace {

// One bus of the fleet on an endless flat yard, driven through its input component the way the
// HUD buttons write it.
struct Yard {
    Engine engine;
    PhysicsWorld world{engine};
    SceneObject* bus = nullptr;
    Vehicle* vehicle = nullptr;
    BusInput* input = nullptr;

    explicit Yard(const BusTuning& t) {
        Constants::clearAll();
        SceneObject& ground = engine.createObject("ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({6000, 1, 6000});
        bus = &engine.createObject("bus");
        bus->transform().setPosition({0, 0.4f, 0});
        BoxCollider& hull = bus->addComponent<BoxCollider>();
        hull.setSize({t.widthM, t.heightM - 0.6f, t.lengthM});
        hull.setCenter({0, 0.6f + (t.heightM - 0.6f) * 0.5f, 0});
        bus->addComponent<Rigidbody>();
        vehicle = &bus->addComponent<Vehicle>();
        vehicle->setTuning(BusBuilder::tuningFor(t));
        input = &bus->addComponent<BusInput>();
        BusBuilder::fitInput(*input, t);
        steps(100);
    }
    void steps(int n) { test::advanceFrames(engine, n); }
    float kmh() const { return vehicle->speedKmh(); }

    // Seconds of full GO from standing until `kmh`; negative when it is not reached in 30 s.
    float accelerate(float to) {
        input->forwardInput = 1;
        for (int i = 0; i < 30 * 50; ++i) {
            steps(1);
            if (kmh() >= to) return (i + 1) * 0.02f;
        }
        return -1;
    }
    // Metres and seconds from `from` km/h to standing with the brake button held.
    std::pair<float, float> brake(float from) {
        accelerate(from);
        input->forwardInput = 0;
        input->handbrakeInput = 1;
        const Vector3 start = bus->transform().position();
        int i = 0;
        for (; i < 30 * 50 && vehicle->speed() > 0.05f; ++i)
            steps(1);
        input->handbrakeInput = 0;
        return {distance(start, bus->transform().position()), i * 0.02f};
    }
    // Diameter of the circle the bus's centre drives with the right button held at `kmh`.
    float turningCircle(float at) {
        accelerate(at);
        input->steerInput = 1;
        float yawBefore = 0, rate = 0, speed = 0;
        for (int i = 0; i < 12 * 50; ++i) {
            // GO on and off to hold the speed, as a driver does.
            input->forwardInput = kmh() < at ? 1.0f : 0.0f;
            steps(1);
            const Vector3 f = bus->transform().forward();
            const float yaw = std::atan2(f.x, f.z);
            if (i >= 6 * 50) {
                rate += std::fabs(Mathf::deltaAngle(yawBefore * Mathf::kRad2Deg, yaw * Mathf::kRad2Deg));
                speed += vehicle->speed();
            }
            yawBefore = yaw;
        }
        const float samples = 6 * 50;
        const float radiansPerStep = rate / samples * Mathf::kDeg2Rad;
        return 2 * (speed / samples * 0.02f) / radiansPerStep;
    }
};

// The ranges every bus of the garage keeps to (README, "Handling"): a bus, not a car and not a
// tractor.
constexpr float kAccelerationSeconds[] = {2.5, 8};  // 0 to 30 km/h
constexpr float kBrakingMetres[] = {10, 30};        // 40 km/h to standing
constexpr float kBrakingSeconds = 2.0f;             // at the least: firm, but no wall
constexpr float kTurningCircleMetres[] = {10, 35};  // at 20 km/h, the path of the bus's middle

TEST(Handling, EveryBusOfTheFleetKeepsToTheHandlingRanges) {
    ASSERT_TRUE(test::shippedContentLoads()) << test::shippedContentResult().errorText();
    const auto& buses = test::shippedContent().fleet.buses;
    std::string table = "bus                 0-30 km/h   40-0 km/h          circle at 20 km/h\n";
    float shortest = 1e9f, longest = 0, circleOfShortest = 0, circleOfLongest = 0;
    for (const BusEntry& entry : buses) {
        const float accel = Yard(entry.tuning).accelerate(30);
        const auto [metres, seconds] = Yard(entry.tuning).brake(40);
        const float circle = Yard(entry.tuning).turningCircle(20);
        char row[160];
        std::snprintf(row, sizeof row, "%-18s  %5.1f s     %5.1f m in %.1f s   %5.1f m\n", entry.name.c_str(),
                      accel, metres, seconds, circle);
        table += row;
        SCOPED_TRACE(entry.name);
        EXPECT_GE(accel, kAccelerationSeconds[0]);
        EXPECT_LE(accel, kAccelerationSeconds[1]);
        EXPECT_GE(metres, kBrakingMetres[0]);
        EXPECT_LE(metres, kBrakingMetres[1]);
        EXPECT_GE(seconds, kBrakingSeconds);
        EXPECT_GE(circle, kTurningCircleMetres[0]);
        EXPECT_LE(circle, kTurningCircleMetres[1]);
        if (entry.tuning.lengthM < shortest) {
            shortest = entry.tuning.lengthM;
            circleOfShortest = circle;
        }
        if (entry.tuning.lengthM > longest) {
            longest = entry.tuning.lengthM;
            circleOfLongest = circle;
        }
    }
    EXPECT_GT(circleOfLongest, circleOfShortest * 1.2f) << "a long bus turns wider";
    std::printf("%s", table.c_str());
}

const BusTuning& firstBus() {
    return test::shippedContent().fleet.buses.front().tuning;
}

TEST(Handling, AHeldSteeringButtonEasesTheWheelsInAndALetGoOneLetsThemBack) {
    ASSERT_TRUE(test::shippedContentLoads()) << test::shippedContentResult().errorText();
    const BusTuning& t = firstBus();
    // Standing: full lock after steerSecondsSlow, not at once; back to straight in half that.
    Yard standing(t);
    standing.input->steerInput = 1;
    standing.steps(1);
    EXPECT_LT(standing.input->steerDemand(), 0.1f) << "a press is not a jerk to full lock";
    standing.steps(test::framesFor(t.steerSecondsSlow));
    EXPECT_FLOAT_EQ(standing.input->steerDemand(), 1);
    standing.input->steerInput = 0;
    standing.steps(test::framesFor(t.steerSecondsSlow * 0.25f));
    EXPECT_GT(standing.input->steerDemand(), 0.2f) << "the wheels run back, they do not snap";
    standing.steps(test::framesFor(t.steerSecondsSlow * 0.25f) + 1);
    EXPECT_FLOAT_EQ(standing.input->steerDemand(), 0);
    // From one side straight to the other: through the middle, never a jump.
    standing.input->steerInput = -1;
    standing.steps(test::framesFor(t.steerSecondsSlow) + 1);
    standing.input->steerInput = 1;
    standing.steps(1);
    EXPECT_LT(standing.input->steerDemand(), -0.9f);

    // At speed the same press turns the wheels more gently.
    Yard fast(t);
    fast.accelerate(50);
    fast.input->steerInput = 1;
    fast.steps(test::framesFor(t.steerSecondsSlow));
    EXPECT_LT(fast.input->steerDemand(), 0.5f);
    EXPECT_GT(fast.input->steerDemand(), 0.2f);

    // The on-screen wheel steers directly.
    Yard wheel(t);
    Constants::steercontrol = true;
    wheel.input->steerInput = 0.6f;
    wheel.steps(1);
    EXPECT_FLOAT_EQ(wheel.input->steerDemand(), 0.6f);
    EXPECT_FLOAT_EQ(wheel.vehicle->demands().steer, 0.6f);
    Constants::clearAll();
}

TEST(Handling, TheBrakeBuildsUpTheEngineBrakesGentlyAndTheHandbrakeHoldsAStandingBus) {
    ASSERT_TRUE(test::shippedContentLoads()) << test::shippedContentResult().errorText();
    const BusTuning& t = firstBus();
    Yard yard(t);
    yard.accelerate(40);
    // GO let go: the engine drags the bus down gently, far from a stop.
    yard.input->forwardInput = 0;
    const float before = yard.vehicle->speed();
    yard.steps(100);
    const float coastDeceleration = (before - yard.vehicle->speed()) / 2;
    EXPECT_GT(coastDeceleration, 0.3f);
    EXPECT_LT(coastDeceleration, 1.2f);
    // The brake bites at once, builds to its full force, and leaves the handbrake off while rolling.
    yard.input->handbrakeInput = 1;
    yard.steps(1);
    EXPECT_NEAR(yard.vehicle->demands().brake, BusInput::kBrakeBite, 0.05f);
    EXPECT_EQ(yard.vehicle->demands().handbrake, 0);
    yard.steps(test::framesFor(t.brakeRampSeconds));
    EXPECT_FLOAT_EQ(yard.vehicle->demands().brake, 1);
    for (int i = 0; i < 500 && yard.vehicle->speed() > 0.05f; ++i)
        yard.steps(1);
    yard.steps(5);
    EXPECT_EQ(yard.vehicle->demands().handbrake, 1) << "standing, the handbrake holds";
    // Let go, it starts over from the first bite.
    yard.input->handbrakeInput = 0;
    yard.steps(1);
    EXPECT_EQ(yard.vehicle->demands().brake, 0);
    EXPECT_EQ(yard.vehicle->demands().handbrake, 0);
}

}  // namespace

namespace {

// The steering sensitivity scales how fast a held button turns the wheels: at 100 % (and with
// nothing stored) full lock takes steerSecondsSlow as it always has; stored values out of range
// count as the nearest limit.
TEST(Handling, SteeringSensitivityScalesTheButtonRateAndHundredKeepsTheUsualFeel) {
    ASSERT_TRUE(test::shippedContentLoads()) << test::shippedContentResult().errorText();
    const BusTuning& t = firstBus();
    struct Case {
        std::optional<int32_t> stored;
        float rate;  // factor on the usual rate
    };
    const Case cases[] = {{std::nullopt, 1}, {100, 1}, {50, 0.5f}, {150, 1.5f}, {20, 0.5f}, {900, 1.5f}};
    // A quarter of the usual time to full lock, standing.
    const int frames = test::framesFor(t.steerSecondsSlow * 0.25f);
    const float usual = std::min(1.0f, static_cast<float>(frames) * 0.02f / t.steerSecondsSlow);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "nothing stored");
        Yard yard(t);
        if (c.stored) yard.engine.settings().setInt(SavedKeys::kSteering, *c.stored);
        yard.steps(1);
        yard.input->steerInput = 1;
        yard.steps(frames);
        EXPECT_NEAR(yard.input->steerDemand(), usual * c.rate, 0.02f);
    }
}

}  // namespace
