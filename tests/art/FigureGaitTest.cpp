#include <gtest/gtest.h>

#include <cmath>

#include "art/FigureGait.h"
#include "art/FigurePose.h"

namespace br {
namespace {

constexpr double kFrame = 1.0 / 60;

// Walks `gait` along +X at `pace` m/s for `seconds`, drawn at 60 frames a second, from `t`;
// returns the cycles the legs went through. With `physicsHz` the figure moves only at fixed
// steps (a body moved by the physics), so some frames see it stand still and others jump.
double walk(FigureGait& gait, double& t, float pace, double seconds, double physicsHz = 0) {
    double cycles = 0;
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) {
        const float before = gait.cycle();
        t += kFrame;
        const double moved = physicsHz > 0 ? std::floor(t * physicsHz + 1e-9) / physicsHz : t;
        gait.advance({static_cast<float>(pace * moved), 0, 5}, t);
        cycles += gait.cycle() - before + (gait.cycle() < before ? 1 : 0);
    }
    return cycles;
}

TEST(FigureGait, SpeedAndStepsFollowTheGroundCovered) {
    struct Case {
        float pace;
        double physicsHz;
        float speedTolerance, cycleTolerance;
    };
    const Case cases[] = {{0.6f, 0, 0.01f, 0.01f}, {1.4f, 0, 0.01f, 0.01f},  {3.2f, 0, 0.01f, 0.01f},
                          {6.0f, 0, 0.01f, 0.01f}, {1.4f, 50, 0.15f, 0.03f}, {3.2f, 50, 0.15f, 0.03f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pace " << c.pace << " physics " << c.physicsHz);
        FigureGait gait;
        double t = 10;
        gait.advance({static_cast<float>(c.pace * t), 0, 5}, t);
        walk(gait, t, c.pace, 1.5, c.physicsHz);
        EXPECT_NEAR(gait.speed(), c.pace, c.pace * c.speedTolerance);
        // Two steps a cycle, at the stride's cadence for the pace.
        const double expected = FigurePose::stride(c.pace).stepsPerSecond * 0.5 * 2.0;
        EXPECT_NEAR(walk(gait, t, c.pace, 2.0, c.physicsHz), expected, expected * c.cycleTolerance);
    }
}

TEST(FigureGait, StandingStillStopsTheStepsAndJumpsOrGapsAreNoWalk) {
    FigureGait gait;
    double t = 0;
    gait.advance({0, 0, 5}, t);
    walk(gait, t, 1.4f, 1);
    ASSERT_GT(gait.speed(), 1.3f);

    // Stopping: within a second the figure reads as standing, its legs held where they were.
    const auto stand = [&](const Vector3& at, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) {
            t += kFrame;
            gait.advance(at, t);
        }
    };
    const Vector3 stop{1.4f * static_cast<float>(t), 0, 5};
    stand(stop, 1);
    EXPECT_LT(gait.speed(), FigurePose::kRestSpeed);
    const float held = gait.cycle();
    stand(stop, 0.5);
    EXPECT_FLOAT_EQ(gait.cycle(), held);

    // Put somewhere else in one frame: no sprint.
    t += kFrame;
    gait.advance(stop + Vector3{40, 0, 0}, t);
    EXPECT_LT(gait.speed(), FigurePose::kRestSpeed);
    // Back after a long while switched off: no walk either.
    t += 3;
    gait.advance(stop + Vector3{43, 0, 0}, t);
    EXPECT_LT(gait.speed(), FigurePose::kRestSpeed);
    // Drawn twice in one frame (a second camera): the second look changes nothing.
    t += kFrame;
    gait.advance(stop + Vector3{43.02f, 0, 0}, t);
    const float speed = gait.speed();
    gait.advance(stop + Vector3{43.5f, 0, 0}, t);
    EXPECT_FLOAT_EQ(gait.speed(), speed);
    // Rising (stepping up into the bus) is not ground covered.
    for (int i = 0; i < 60; ++i) {
        t += kFrame;
        gait.advance(stop + Vector3{43.02f, 0.01f * static_cast<float>(i), 0}, t);
    }
    EXPECT_LT(gait.speed(), FigurePose::kRestSpeed);

    // A clock started again from zero: the figure keeps stepping from there on.
    t = 0;
    gait.advance({0, 0, 5}, t);
    walk(gait, t, 1.4f, 1);
    EXPECT_GT(gait.speed(), 1.3f);
}

}  // namespace
}  // namespace br
