/*
 * Plays the driver's time on foot in a loaded gameplay scene, with pointer events on the on-screen
 * stick and look pad and a clock that the tests step by hand. Each test calls start before
 * anything that needs the scene, because push and the assertions work on the pointers it fetches.
 * Input takes effect as frames are advanced, and the results are read from the character's
 * position, the animator and the objects switched on or off. Two tests follow the hand-over to
 * driving, one through the bus door and one through StartAtTheWheel.
 */
#include <gtest/gtest.h>

#include "driving/LeftJoystickPlayerController.h"
#include "driving/MouseOrbitImproved.h"
#include "driving/StartAtTheWheel.h"
#include "gameplay/GameManager.h"
#include "gameplay/SavedKeys.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiSystem.h"
#include "support/SceneFixture.h"

using namespace br;

namespace {

// The gameplay scene on a bus level, in its on-foot phase.
struct OnFoot : ::testing::Test, test::SceneFixture {
    GameManager* gm = nullptr;
    LeftJoystickPlayerController* walker = nullptr;
    OnScreenJoystick* stick = nullptr;

    // Each call loads the scene anew, so all three pointers are fetched again; one kept from an
    // earlier start must not be used.
    void start(int level) {
        gm = &loadGameplay(level);
        walker = gm->CharacterObj->getComponent<LeftJoystickPlayerController>();
        stick = walker->leftJoystick.get();
    }
    // Pointer 0 goes down at the centre and moves by direction times the radius, so a vector of
    // length 1 means full deflection. It stays down until the test lifts it.
    void push(Vector2 direction) {
        Vector2 centre = stick->screenCenter();
        ui().pointerDown(0, centre);
        ui().pointerMove(0, centre + direction * stick->radius());
    }
};

}  // namespace

TEST_F(OnFoot, TheStickWalksStraightAtFullSpeedAndDiagonallySlower) {
    struct Case {
        Vector2 stick;
        float speed;
    };
    // The diagonal has length 1 as well, yet 0.7071 * 6 = 4.24 is expected for it, not 6.
    for (Case c : {Case{{1, 0}, 6.0f}, Case{{0, 1}, 6.0f}, Case{{0.7071f, 0.7071f}, 0.7071f * 6.0f}}) {
        start(2);
        push(c.stick);
        // Keeps the start of the walk out of the measurement. The next advance lasts one second,
        // so the distance covered equals the speed.
        advance(0.2);
        Vector3 from = gm->CharacterObj->transform().position();
        advance(1.0);
        Vector3 moved = gm->CharacterObj->transform().position() - from;
        EXPECT_NEAR(glm::length(Vector2(moved.x, moved.z)), c.speed, 0.35f) << c.stick.x << "," << c.stick.y;
        EXPECT_TRUE(walker->animator->getBool("isRunning"));
    }
}

TEST_F(OnFoot, LettingGoStopsRunningButKeepsTheLastSpeed) {
    start(2);
    push({1, 0});
    advance(0.3);
    float speed = walker->animator->getFloat("Speed");
    EXPECT_NEAR(speed, 1.0f, 0.05f);
    ui().pointerUp(0, stick->screenCenter());
    advance(0.04);
    EXPECT_FALSE(walker->animator->getBool("isRunning"));
    EXPECT_FLOAT_EQ(walker->animator->getFloat("Speed"), speed);
}

TEST_F(OnFoot, ReachingTheBusDoorHandsOverToDriving) {
    start(3);
    SceneObject& bus = *gm->selectedVehicle;
    SceneObject* door = bus.findChild("DriveIn");
    ASSERT_NE(door, nullptr);
    Rigidbody* body = bus.getComponent<Rigidbody>();
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezeAll);

    // He is put at the door instead of being walked there; the frames that follow have to notice
    // him.
    gm->CharacterObj->transform().setPosition(door->transform().position() - Vector3(0, 1, 0));
    advance(0.1);
    EXPECT_FALSE(gm->CharacterObj->activeSelf());
    // Parking points are indexed by level number less one, so level 3 uses index 2.
    EXPECT_TRUE(walker->parkingPoints[2]->activeSelf());
    EXPECT_FALSE(walker->parkingPoints[0]->activeSelf());
    EXPECT_TRUE(gm->BusControlObjects[0]->activeSelf());
    EXPECT_TRUE(gm->cameraBus->activeSelf());
    EXPECT_FALSE(door->activeSelf());
    EXPECT_TRUE(bus.findChild("Driver")->activeSelf());
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::None);
}

TEST_F(OnFoot, OrbitPitchStaysWithinItsLimitsWhileHeadingIsFree) {
    start(2);
    MouseOrbitImproved* orbit = MouseOrbitImproved::instance.get();
    ASSERT_NE(orbit, nullptr);
    gm->ObjectiveOkBtnClick();  // the objective panel covers the pad while it is up
    // Drag across the look pad: up and to the right, a little every frame.
    Vector2 at =
        gm->CharacterPlayerObjects[2]->findChild("LookPad")->getComponent<UiElement>()->screenCenter();
    ui().pointerDown(1, at);
    for (int i = 0; i < 60; ++i) {
        at += Vector2(20, -20);
        ui().pointerMove(1, at);
        engine.frame(0.02);
    }
    // 60 moves of 20 make 1200 units on each axis, enough to run the pitch into its limit of 80
    // and the heading past 360 without wrapping.
    EXPECT_FLOAT_EQ(orbit->y, 80);
    EXPECT_GT(orbit->x, 360);
}

TEST_F(OnFoot, StartingAtTheWheelGetsInOnEveryGameplayStart) {
    SceneObject& quick = engine.createObject("StartAtTheWheel");
    quick.addComponent<StartAtTheWheel>();
    // Lets the object outlive the scene loads, so the one created here acts on both visits.
    engine.keepAlive(quick);
    for (int visit = 0; visit < 2; ++visit) {
        start(1);
        advance(0.1);
        EXPECT_FALSE(gm->CharacterObj->activeSelf());
        EXPECT_TRUE(gm->cameraBus->activeSelf());
        EXPECT_EQ(gm->selectedVehicle->getComponent<Rigidbody>()->constraints(), RigidbodyConstraints::None);
    }
}

TEST_F(OnFoot, TheDriverShowsWalkingWhileTheStickMovesHimAndStandsWhenLetGo) {
    start(2);
    EXPECT_EQ(walker->animator->figureAction(), FigureAction::Standing);
    push({0, 1});
    advance(0.3);
    EXPECT_EQ(walker->animator->figureAction(), FigureAction::Walking);
    ui().pointerUp(0, stick->screenCenter());
    advance(0.1);
    EXPECT_EQ(walker->animator->figureAction(), FigureAction::Standing);
}
