/*
 * Drives a roaming animal through a small scene built by hand and checks which behaviour it takes
 * up, when it moves and when it stands idle. The fixture lays out the path, the animal and a
 * distant truck; pick() then switches the animal off and on until the wanted behaviour turns up.
 * Several tests call the controller's enter and leave handlers directly, while one lets a real
 * body bring about the overlap. The last test has its own engine and checks a delay counted in
 * game time.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/PlatformServices.h"
#include "platform/animation/Animator.h"
#include "platform/animation/PathMover.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/Advance.h"
#include "world/AnimalAndCowBoy.h"
#include "world/AnimalsAnimationController.h"

using namespace br;

namespace {

// A roaming animal on a straight path along +z, and the truck's collider.
struct Roaming : ::testing::Test {
    // Stays first: the members below are initialised from it in order of declaration.
    Engine engine;
    PlatformServices services{engine};
    SceneObject& path = engine.createObject("Path");
    SceneObject& animal = engine.createObject("Animal");
    SceneObject& truck = engine.createObject("Truck");
    BoxCollider& truckHull = truck.addComponent<BoxCollider>();
    Animator* anim = nullptr;
    PathMover* mover = nullptr;
    SphereCollider* sphere = nullptr;
    AnimalsAnimationController* controller = nullptr;

    void SetUp() override {
        truck.setTag("Player");
        // Far outside the animal's 8 m sphere, so nothing overlaps until a test moves the truck or
        // calls a handler.
        truck.transform().setPosition({500, 0, 0});
        // The waypoints lie at z = 20, 50 and 80, all at x = 10.
        for (int i = 0; i < 3; ++i)
            engine.createObject("W" + std::to_string(i), &path)
                .transform()
                .setPosition({10, 0, 20.0f + 30.0f * static_cast<float>(i)});
        // Away from the path, so that a jump to its first waypoint shows.
        animal.transform().setPosition({-40, 0, -40});
        anim = &animal.addComponent<Animator>();
        // Each state is entered by the trigger of the same name, so the animator's state tells
        // which trigger was last acted on.
        for (const char* t : {"idle", "walk", "run", "fight", "eat"})
            anim->addStateRule({t, {{t, AnimatorCondition::Test::Triggered}}});
        mover = &animal.addComponent<PathMover>();
        mover->setPath(&path);
        mover->setStartOnFirstFrame(false);
        mover->setSpeed(1);
        sphere = &animal.addComponent<SphereCollider>();
        sphere->setTrigger(true);
        sphere->setRadius(8);
        controller = &animal.addComponent<AnimalsAnimationController>();
        test::advanceFrames(engine, 2);
    }
    // Switches the animal off and on until it picks `behaviour`.
    void pick(int behaviour) {
        // No switch is made when the behaviour is already the wanted one.
        for (int tries = 0; controller->randomAnim != behaviour && tries < 200; ++tries) {
            animal.setActive(false);
            // Back to 1 before each switch-on, so a speed left by an earlier walk or run cannot
            // pass for one that fight or eat set.
            mover->setSpeed(1);
            animal.setActive(true);
        }
        // A failed assertion here returns from pick() only; the calling test goes on.
        ASSERT_EQ(controller->randomAnim, behaviour);
        test::advanceFrames(engine, 1);
    }
};

}  // namespace

TEST_F(Roaming, EverySwitchOnPicksABehaviourAndStandsIdleAtThePathStartFacingAlongIt) {
    std::set<int> seen;
    // If the four behaviours are equally likely, 60 draws miss one about once in ten million runs.
    for (int i = 0; i < 60; ++i) {
        animal.setActive(false);
        animal.transform().setPosition({-40, 0, -40});
        animal.setActive(true);
        seen.insert(controller->randomAnim);
        // No frame runs between the switch-on and these checks, so the animal must be placed,
        // turned and given its trigger during setActive itself.
        EXPECT_EQ(animal.transform().position(), Vector3(10, 0, 20));
        EXPECT_NEAR(animal.transform().forward().z, 1, 1e-4f);
        EXPECT_FALSE(mover->enabled());
        EXPECT_TRUE(anim->isTriggerSet("idle"));
    }
    // Comparing whole sets also rejects a number outside 0 to 3.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

TEST_F(Roaming, BehavioursSetTheTriggerVolumeAndTheSpeed) {
    struct Case {
        int behaviour;
        const char* trigger;
        bool sphereOn;
        float speed;  // 0: the mover keeps its own
    } cases[] = {{0, "walk", true, 2}, {1, "run", true, 4}, {2, "fight", false, 0}, {3, "eat", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        mover->setSpeed(1);
        pick(c.behaviour);
        EXPECT_EQ(sphere->enabled(), c.sphereOn);
        EXPECT_FLOAT_EQ(mover->speed(), c.speed > 0 ? c.speed : 1.0f);
        EXPECT_STREQ(AnimalsAnimationController::behaviourTrigger(c.behaviour), c.trigger);
    }
}

TEST_F(Roaming, AWalkerOrRunnerMovesAtItsSpeedOnlyWhileThePlayerIsInside) {
    for (auto [behaviour, speed] : {std::pair{0, 2.0f}, std::pair{1, 4.0f}}) {
        SCOPED_TRACE(behaviour);
        pick(behaviour);
        controller->onTriggerEntered(truckHull);
        EXPECT_TRUE(controller->oneTimeEnter);
        test::advance(engine, 2);
        EXPECT_EQ(anim->state(), behaviour == 0 ? "walk" : "run");
        // From z = 20, two seconds bring a walker to 24 and a runner to 28, both still on the
        // first leg, which ends at 50.
        EXPECT_NEAR(animal.transform().position().z, 20 + 2 * speed, 0.1f);
        controller->onTriggerLeft(truckHull);
        // Taken right after the leave call, so even one further step along the path would fail the
        // comparison.
        const Vector3 stoppedAt = animal.transform().position();
        test::advance(engine, 2);
        EXPECT_EQ(animal.transform().position(), stoppedAt);
        EXPECT_EQ(anim->state(), "idle");
        EXPECT_FALSE(controller->oneTimeEnter);
        // Coming back starts the path again from its beginning.
        controller->onTriggerEntered(truckHull);
        test::advanceFrames(engine, 1);
        EXPECT_TRUE(mover->isMoving());
        controller->onTriggerLeft(truckHull);
    }
}

TEST_F(Roaming, OnlyThePlayerSetsItGoing) {
    pick(0);
    truck.setTag("Untagged");
    controller->onTriggerEntered(truckHull);
    EXPECT_FALSE(controller->oneTimeEnter);
    EXPECT_FALSE(mover->enabled());
}

TEST_F(Roaming, ARealTruckDrivingPastSetsAWalkerGoing) {
    pick(0);
    Rigidbody& body = truck.addComponent<Rigidbody>();
    body.setKinematic(true);
    test::advanceFrames(engine, 1);
    // The path's first waypoint, where the waiting animal stands.
    truck.transform().setPosition({10, 0, 20});
    test::advanceFrames(engine, 3);
    EXPECT_TRUE(controller->oneTimeEnter);
    EXPECT_TRUE(mover->isMoving());
}

TEST(Cowboy, GoesIdleAfterFiveAndAHalfGameSeconds) {
    Engine engine;
    SceneObject& cowboy = engine.createObject("Cowboy");
    Animator& anim = cowboy.addComponent<Animator>();
    cowboy.addComponent<AnimalAndCowBoy>().cowBoyAnim = &anim;
    test::advance(engine, 5.5);
    EXPECT_FALSE(anim.isTriggerSet("idle"));
    // At scale 0 the three seconds add no game time; the count stays at 5.5 until the scale is 1
    // again, and 0.1 more sets the trigger.
    engine.setTimeScale(0);
    test::advance(engine, 3);
    EXPECT_FALSE(anim.isTriggerSet("idle"));
    engine.setTimeScale(1);
    test::advance(engine, 0.1);
    EXPECT_TRUE(anim.isTriggerSet("idle"));
}
