/*
 * Checks how a body with moveTowards travels to its target over simulated time: its speed, its
 * exact stop, its use of scaled time and its behaviour when the target moves, is cleared or is
 * destroyed. The fixture puts the goal 10 units along x and sets the speed to 4.
 */
#include "world/moveTowards.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "support/Advance.h"

namespace br {
namespace {

struct Mover : ::testing::Test {
    Engine engine;
    SceneObject& goal = engine.createObject("Goal");
    SceneObject& body = engine.createObject("Body");
    moveTowards& mover = body.addComponent<moveTowards>();

    void SetUp() override {
        goal.transform().setPosition({10, 0, 0});
        mover.target = &goal;
        mover.time = 4;
    }
};

// At most `time` metres per game second, straight at the target, never past it.
TEST_F(Mover, StepsAtItsSpeedAndStopsExactlyOnTheTarget) {
    // The 10 units take 2.5 seconds at speed 4; 5 seconds would cover 20, yet x must stay at 10.
    const std::pair<double, float> cases[] = {{0.5, 2}, {1.0, 4}, {2.5, 10}, {5.0, 10}};
    for (auto [seconds, x] : cases) {
        SCOPED_TRACE(seconds);
        body.transform().setPosition({0, 0, 0});
        test::advance(engine, seconds);
        EXPECT_NEAR(body.transform().position().x, x, 1e-4f);
        EXPECT_FLOAT_EQ(body.transform().position().y, 0);
    }
}

TEST_F(Mover, FollowsGameTime) {
    engine.setTimeScale(0);
    test::advance(engine, 1);
    EXPECT_FLOAT_EQ(body.transform().position().x, 0);
    engine.setTimeScale(2);
    // Half a second at scale 2 is one game second, hence 4 units.
    test::advance(engine, 0.5);
    EXPECT_NEAR(body.transform().position().x, 4, 1e-4f);
}

TEST_F(Mover, ChasesAMovingTargetAndWaitsWithoutOne) {
    // Three seconds is enough to arrive, so the later move of the goal leaves only z to cover.
    test::advance(engine, 3);
    goal.transform().setPosition({10, 0, 8});
    test::advance(engine, 1);
    EXPECT_NEAR(body.transform().position().z, 4, 1e-4f);
    mover.target = nullptr;
    Vector3 at = body.transform().position();
    test::advance(engine, 1);
    EXPECT_EQ(body.transform().position(), at);
    mover.target = &goal;
    engine.destroy(goal);
    engine.frame(0.02);  // the target goes at the end of this frame
    // Read after the frame that removes the goal, so a last step in that frame is not mistaken for
    // movement without a target.
    at = body.transform().position();
    test::advance(engine, 1);
    EXPECT_EQ(body.transform().position(), at) << "a target that is gone reads as none";
}

}  // namespace
}  // namespace br
