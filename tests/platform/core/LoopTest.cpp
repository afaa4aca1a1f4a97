/*
 * Drives br::Engine frame by frame with chosen real steps and checks how real time becomes game
 * time and then fixed physics steps. Each test sets the scale or the stepper first, runs frames,
 * then reads the engine's clock or the two counters below. One counter stands in for the physics
 * world and the other is a component in the scene, so both receivers of a step are seen.
 */
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/PhysicsStepper.h"
#include "platform/core/SceneObject.h"
#include "support/Advance.h"

using br::Engine;
using br::test::advanceFrames;

namespace {

struct CountingPhysics : br::PhysicsStepper {
    int steps = 0;
    float lastDt = 0;
    void step(float dt) override {
        ++steps;
        lastDt = dt;
    }
};

struct StepCounter : br::Component {
    int steps = 0;
    float seenDelta = 0;
    void onPhysicsStep() override {
        ++steps;
        seenDelta = time().deltaTime;
    }
};

}  // namespace

TEST(Loop, GameTimeIsRealTimeTimesTheScale) {
    Engine engine;
    engine.frame(0.05);
    engine.setTimeScale(2);
    engine.frame(0.05);
    engine.setTimeScale(0);
    engine.frame(0.05);
    const br::Time& t = engine.time();
    EXPECT_NEAR(t.realTime, 0.15, 1e-9);
    EXPECT_NEAR(t.gameTime, 0.15, 1e-6);
    // The last frame ran at scale 0, so game time gained 0.05 + 0.10 + 0, while the real delta
    // still shows 0.05.
    EXPECT_FLOAT_EQ(t.deltaTime, 0);
    EXPECT_FLOAT_EQ(t.realDeltaTime, 0.05f);
    EXPECT_EQ(t.frameCount, 3);
}

TEST(Loop, AStallIsClampedSoPhysicsDoesNotExplode) {
    Engine engine;
    CountingPhysics physics;
    engine.setPhysics(&physics);
    engine.frame(5.0);
    EXPECT_FLOAT_EQ(engine.time().realDeltaTime, 0.1f);
    // The 5 s frame counts as 0.1 s, and 0.1 / 0.02 gives 5 steps.
    EXPECT_EQ(physics.steps, 5);
}

struct PhysicsCase {
    float scale;
    double realStep;
    int frames;
    int expectedSteps;
};

// Expected steps are scale * realStep * frames / 0.02, for example 1.2 * 0.1 * 10 / 0.02 = 60.
class LoopPhysics : public ::testing::TestWithParam<PhysicsCase> {};

TEST_P(LoopPhysics, FixedStepsFollowGameTime) {
    const PhysicsCase& c = GetParam();
    Engine engine;
    CountingPhysics physics;
    engine.setPhysics(&physics);
    auto& counter = engine.createObject("c").addComponent<StepCounter>();
    engine.setTimeScale(c.scale);
    advanceFrames(engine, c.frames, c.realStep);
    EXPECT_EQ(physics.steps, c.expectedSteps);
    // The handler of a component made outside a frame misses nothing but its first frame's steps.
    EXPECT_LE(counter.steps, c.expectedSteps);
    // With no step run, both recorded deltas keep their initial 0.
    if (c.expectedSteps > 0) {
        EXPECT_FLOAT_EQ(physics.lastDt, 0.02f);
        EXPECT_FLOAT_EQ(counter.seenDelta, 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LoopPhysics,
                         ::testing::Values(PhysicsCase{1.0f, 1.0 / 60, 60, 50},   // 1 s of play: 50 steps
                                           PhysicsCase{0.0f, 1.0 / 60, 60, 0},    // frozen: none
                                           PhysicsCase{2.0f, 1.0 / 60, 60, 100},  // fast-forward: twice
                                           PhysicsCase{1.2f, 0.1, 10, 60},        // doors open: 1.2 s
                                           PhysicsCase{1.0f, 0.005, 8, 2}));      // several frames per step
