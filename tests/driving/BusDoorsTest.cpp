#include "driving/BusDoors.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "support/Advance.h"

using namespace br;

namespace {

// A doorway with its animator and two leaves that open outward in opposite turns.
struct Doorway : ::testing::Test {
    Engine engine;
    SceneObject& door = engine.createObject("FrontDoor");
    Animator& animator = door.addComponent<Animator>();
    SceneObject& front = engine.createObject("HingeFront", &door);
    SceneObject& back = engine.createObject("HingeBack", &door);
    BusDoors* doors = nullptr;

    void SetUp() override {
        animator.setBool("isOpen", false);
        doors = &door.addComponent<BusDoors>();
        doors->leaves = {{&front, -85}, {&back, 85}};
        engine.frame(0.02);
    }
    static float yaw(const SceneObject& leaf) {
        const Vector3 ahead = leaf.transform().localRotation() * Vector3{0, 0, 1};
        return std::atan2(ahead.x, ahead.z) * Mathf::kRad2Deg;
    }
    void seconds(double s) { test::advance(engine, s); }
};

}  // namespace

TEST_F(Doorway, LeavesSwingOpenAndShutFollowingIsOpen) {
    EXPECT_NEAR(yaw(front), 0, 0.01f);
    EXPECT_NEAR(yaw(back), 0, 0.01f);

    animator.setBool("isOpen", true);
    seconds(doors->secondsToOpen * 0.5);
    // On their way, each turning its own way.
    EXPECT_LT(yaw(front), -10);
    EXPECT_GT(yaw(front), -75);
    EXPECT_GT(yaw(back), 10);
    EXPECT_LT(yaw(back), 75);

    seconds(doors->secondsToOpen);
    EXPECT_NEAR(yaw(front), -85, 0.01f);
    EXPECT_NEAR(yaw(back), 85, 0.01f);
    // Held open while the animator says so.
    seconds(2);
    EXPECT_NEAR(yaw(front), -85, 0.01f);

    // Shut halfway through the swing back: they turn back from where they are, not from open.
    animator.setBool("isOpen", false);
    seconds(doors->secondsToOpen * 0.5);
    animator.setBool("isOpen", true);
    engine.frame(0.02);
    EXPECT_GT(yaw(front), -75) << "the leaf jumped back open";
    animator.setBool("isOpen", false);
    seconds(doors->secondsToOpen * 1.5);
    EXPECT_NEAR(yaw(front), 0, 0.01f);
    EXPECT_NEAR(yaw(back), 0, 0.01f);
}
