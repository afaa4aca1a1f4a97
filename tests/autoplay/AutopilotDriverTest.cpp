#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "autoplay/AutopilotDriver.h"

using namespace br;

namespace {

const std::vector<Vector3> kStraight = {{0, 0, 0}, {0, 0, 400}};
// North 120 m, a right-angle turn east for 120 m, then a 45-degree turn back left.
const std::vector<Vector3> kTown = {{0, 0, 0}, {0, 0, 120}, {120, 0, 120}, {200, 0, 200}};
// Bends like the shipped roads': 45 degrees right, 45 more right, then 45 left.
const std::vector<Vector3> kCountry = {{0, 0, 0}, {0, 0, 100}, {70, 0, 170}, {170, 0, 170}, {240, 0, 240}};

BusView busAt(Vector3 position, float yaw, float speed = 0, float steer = 0) {
    return {position, yaw, speed, steer};
}

// A bus as the driver meets it: the wheels turn towards full lock while a steering button is
// held and back to straight when let go; the race button accelerates, the brake stops hard, a
// coasting bus slows a little. A kinematic bicycle, enough to see the driver's judgement.
struct ToyBus {
    BusView view;
    float maxSteer = 35;
    float wheelbase = 5.9f;

    void step(const DrivingButtons& b, float dt) {
        const float want = b.right ? maxSteer : b.left ? -maxSteer : 0;
        view.steerDegrees += std::clamp(want - view.steerDegrees, -90 * dt, 90 * dt);
        float accel = b.race ? 2.0f : -0.15f;
        if (b.brake) accel = -8;
        view.speed = std::max(0.0f, view.speed + accel * dt);
        const float yawRate = view.speed * std::tan(view.steerDegrees * Mathf::kDeg2Rad) / wheelbase;
        view.yawDegrees += yawRate * dt * Mathf::kRad2Deg;
        const float yaw = view.yawDegrees * Mathf::kDeg2Rad;
        view.position += Vector3(std::sin(yaw), 0, std::cos(yaw)) * (view.speed * dt);
    }
};

}  // namespace

TEST(AutopilotDriver, PurePursuitTurnsTheWheelsTowardsTheAimPoint) {
    struct Case {
        BusView bus;
        Vector3 aim;
        float low, high;  // the steer angle expected, degrees
    };
    const Case cases[] = {
        {busAt({0, 0, 0}, 0), {0, 0, 20}, -0.01f, 0.01f},  // dead ahead
        // Ahead and to the right: the arc from the rear axle through the aim needs about 6 degrees.
        {busAt({0, 0, 0}, 0), {5, 0, 20}, 5.5f, 6.5f},
        {busAt({0, 0, 0}, 0), {-5, 0, 20}, -6.5f, -5.5f},     // mirrored
        {busAt({0, 0, 0}, 90), {20, 0, 0}, -0.01f, 0.01f},    // heading east, aim east
        {busAt({0, 0, 0}, 90), {20, 0, -5}, 5.5f, 6.5f},      // east, aim to the south: right
        {busAt({0, 0, 0}, 0), {0, 0, -20}, -35.01f, 35.01f},  // behind: full lock either way
        {busAt({0, 0, 0}, 0), {8, 0, -1}, 34.99f, 35.01f},    // close beside: full lock
    };
    for (const Case& c : cases) {
        const float steer = AutopilotDriver::steerTowards(c.bus, c.aim, 5.9f, 35);
        EXPECT_GE(steer, c.low) << c.aim.x << "," << c.aim.z << " yaw " << c.bus.yawDegrees;
        EXPECT_LE(steer, c.high) << c.aim.x << "," << c.aim.z << " yaw " << c.bus.yawDegrees;
    }
    EXPECT_EQ(std::fabs(AutopilotDriver::steerTowards(busAt({0, 0, 0}, 0), {0, 0, -20}, 5.9f, 35)), 35);
}

TEST(AutopilotDriver, ThePlanCruisesSlowsForBendsAndComesToRestAtTheStop) {
    const DriverSettings settings;
    const AutopilotRoute straight(kStraight, 0);
    EXPECT_FLOAT_EQ(AutopilotDriver::plannedSpeed(straight, 10, AutopilotDriver::kNoStop, settings),
                    settings.cruiseSpeed);

    // A sharp corner ahead slows the bus before it, the more the nearer; it speeds up after.
    const AutopilotRoute town(kTown, 0);
    const float far = AutopilotDriver::plannedSpeed(town, 0, AutopilotDriver::kNoStop, settings);
    const float near = AutopilotDriver::plannedSpeed(town, 100, AutopilotDriver::kNoStop, settings);
    const float at = AutopilotDriver::plannedSpeed(town, 115, AutopilotDriver::kNoStop, settings);
    EXPECT_LT(near, far);
    EXPECT_LE(at, near);
    EXPECT_GT(at, settings.creepSpeed);
    // A 45-degree corner is taken faster than a 90-degree one.
    const float gentle = AutopilotDriver::plannedSpeed(town, 235, AutopilotDriver::kNoStop, settings);
    EXPECT_GT(gentle, at);

    // Towards a stop the speed falls steadily, never below a creep until the stopping point.
    float last = settings.cruiseSpeed + 1;
    for (float s = 200; s < 300; s += 2.5f) {
        const float v = AutopilotDriver::plannedSpeed(straight, s, 300, settings);
        EXPECT_LE(v, last) << s;
        EXPECT_GE(v, settings.creepSpeed) << s;
        last = v;
    }
    EXPECT_EQ(AutopilotDriver::plannedSpeed(straight, 300 - settings.stopTolerance * 0.5f, 300, settings), 0);
    EXPECT_EQ(AutopilotDriver::plannedSpeed(straight, 310, 300, settings), 0);
}

TEST(AutopilotDriver, ButtonsChaseTheWantedSpeedAndSteerAngle) {
    const DriverSettings s;
    struct Case {
        float speed, steer, wantedSpeed, wantedSteer;
        DrivingButtons buttons;
    };
    const Case cases[] = {
        {0, 0, 10, 0, {.race = true}},
        {9.8f, 0, 10, 0, {}},             // close enough: coast
        {11, 0, 10, 0, {.brake = true}},  // too fast
        {10.5f, 0, 10, 0, {}},            // a little fast: coast, no brake
        {5, 0, 5, 10, {.right = true}},   // turn in to the right
        {5, 12, 5, 10, {.left = true}},   // the wheels went past: back
        {5, 10.5f, 5, 10, {}},            // on the angle: let go (they drift back)
        {2, -20, 0, 0, {.brake = true, .right = true}},
        {0, 0, 0, 0, {.brake = true}},  // standing: on the brake
    };
    for (const Case& c : cases) {
        const DrivingButtons b = AutopilotDriver::buttonsFor(busAt({0, 0, 0}, 0, c.speed, c.steer),
                                                             c.wantedSpeed, c.wantedSteer, s);
        EXPECT_EQ(b, c.buttons) << "speed " << c.speed << " steer " << c.steer << " -> " << c.wantedSpeed
                                << ", " << c.wantedSteer;
        EXPECT_FALSE(b.race && b.brake);
        EXPECT_FALSE(b.left && b.right);
    }
}

TEST(AutopilotDriver, DrivesACountryRouteInItsLaneAndStopsOnTheMark) {
    const AutopilotRoute route(kCountry, 2.2f);
    const float stopAt = route.length() - 20;
    ToyBus bus;
    bus.view = busAt(route.pointAt(3), 0);
    AutopilotDriver driver;
    driver.start(route, bus.view);
    float widest = 0, fastest = 0;
    const float dt = 1.0f / 60;
    int frames = 0;
    for (; frames < 60 * 120 && !driver.arrived(); ++frames) {
        bus.step(driver.drive(route, bus.view, stopAt), dt);
        widest = std::max(widest, std::fabs(driver.lateral()));
        fastest = std::max(fastest, bus.view.speed);
    }
    ASSERT_TRUE(driver.arrived()) << "still driving at " << driver.progress() << " m";
    // The lane runs 2.2 m from the centre line and from the kerb: the bus must not reach either.
    EXPECT_LT(widest, 2.0f) << "strayed from the lane";
    EXPECT_LE(fastest, driver.settings().cruiseSpeed + driver.settings().brakeMargin + 0.2f);
    EXPECT_NEAR(driver.progress(), stopAt, 1.0f);
    EXPECT_NEAR(Mathf::deltaAngle(bus.view.yawDegrees, route.yawAt(stopAt)), 0, 4);
    // About 340 m with three bends and a stop in well under a minute.
    EXPECT_LT(frames, 60 * 50);
}

TEST(AutopilotDriver, HeadsOffTheRouteTowardsATarget) {
    ToyBus bus;
    bus.view = busAt({0, 0, 0}, 0);
    AutopilotDriver driver;
    const Vector3 target{-30, 0, 30};
    for (int i = 0; i < 60 * 10 && glm::length(bus.view.position - target) > 3; ++i)
        bus.step(driver.driveTowards(target, bus.view, 7), 1.0f / 60);
    EXPECT_LT(glm::length(bus.view.position - target), 3);
}
