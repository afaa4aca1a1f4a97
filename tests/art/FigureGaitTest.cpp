#include <gtest/gtest.h>

#include <cmath>

#include "art/FigureGait.h"
#include "art/FigurePose.h"

namespace br {
namespace {

constexpr double kFrame = 1.0 / 60;

// Walks `gait` along +X at `pace` m/s for `seconds`, one frame at a time, from `x` at `t`;
// returns the cycles the legs went through.
double walk(FigureGait& gait, double& t, float& x, float pace, double seconds) {
    double cycles = 0;
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) {
        const float before = gait.cycle();
        t += kFrame;
        x += pace * static_cast<float>(kFrame);
        gait.advance({x, 0, 5}, t);
        cycles += gait.cycle() - before + (gait.cycle() < before ? 1 : 0);
    }
    return cycles;
}

TEST(FigureGait, SpeedAndStepsFollowTheGroundCovered) {
    for (float pace : {0.6f, 1.4f, 3.2f, 6.0f}) {
        SCOPED_TRACE(testing::Message() << "pace " << pace);
        FigureGait gait;
        double t = 10;
        float x = -20;
        gait.advance({x, 0, 5}, t);
        walk(gait, t, x, pace, 1.5);
        EXPECT_NEAR(gait.speed(), pace, pace * 0.01f);
        // Two steps a cycle, at the stride's cadence for the pace.
        const double cycles = walk(gait, t, x, pace, 2.0);
        EXPECT_NEAR(cycles, FigurePose::stride(pace).stepsPerSecond * 0.5 * 2.0, 0.02);
    }
}

TEST(FigureGait, StandingStillStopsTheStepsAndJumpsOrGapsAreNoWalk) {
    FigureGait gait;
    double t = 0;
    float x = 0;
    gait.advance({x, 0, 0}, t);
    walk(gait, t, x, 1.4f, 1);
    ASSERT_GT(gait.speed(), 1.3f);

    // Stopping: within a second the figure reads as standing, its legs held where they were.
    walk(gait, t, x, 0, 1);
    EXPECT_LT(gait.speed(), FigurePose::kRestSpeed);
    const float held = gait.cycle();
    walk(gait, t, x, 0, 0.5);
    EXPECT_FLOAT_EQ(gait.cycle(), held);

    // Put somewhere else in one frame: no sprint.
    t += kFrame;
    gait.advance({x + 40, 0, 0}, t);
    EXPECT_LT(gait.speed(), FigurePose::kRestSpeed);
    // Back after a long while switched off: no walk either.
    t += 3;
    gait.advance({x + 43, 0, 0}, t);
    EXPECT_LT(gait.speed(), FigurePose::kRestSpeed);
    // Drawn twice in one frame (a second camera): the second look changes nothing.
    t += kFrame;
    gait.advance({x + 43.02f, 0, 0}, t);
    const float speed = gait.speed();
    gait.advance({x + 43.5f, 0, 0}, t);
    EXPECT_FLOAT_EQ(gait.speed(), speed);
    // Rising (stepping up into the bus) is not ground covered.
    for (int i = 0; i < 60; ++i) {
        t += kFrame;
        gait.advance({x + 43.02f, 0.01f * static_cast<float>(i), 0}, t);
    }
    EXPECT_LT(gait.speed(), FigurePose::kRestSpeed);
}

}  // namespace
}  // namespace br
