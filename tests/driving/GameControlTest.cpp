/*
 * Calls GameControl's button handlers directly, with no HUD input in between, and checks what they
 * leave behind in the bus's input component, its brake lights, the shared flags in Constants and
 * the HUD groups. The fixture builds a small scene and hands the bus over with setDefaultControls,
 * which is the step that ties the driving buttons to a bus. The scheme buttons and the scene start
 * also depend on the level number in the settings, so tests of those store a level first.
 */
#include <gtest/gtest.h>

#include "driving/BusInput.h"
#include "driving/Constants.h"
#include "driving/GameControl.h"
#include "gameplay/SavedKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/vehicle/TruckMobileControls.h"

using namespace br;

namespace {

// A bus with its input component and brake lights, the HUD scheme groups and the switcher.
struct Controls : ::testing::Test {
    // The engine has to stay the first member: members are initialised in the order they are
    // declared, and the references below are all created from it.
    Engine engine;
    SceneObject& bus = engine.createObject("Bus");
    BusInput& input = bus.addComponent<BusInput>();
    SceneObject& body = engine.createObject("Body", &bus);
    // The control is never given this object. It gets only the bus and has to find the lights
    // below it, here two levels down.
    SceneObject& lights = engine.createObject("backlights", &body);
    SceneObject& steerButtons = engine.createObject("SteerButtons");
    SceneObject& wheelUi = engine.createObject("SteerWheelUI");
    GameControl& control = engine.createObject("GameControl").addComponent<GameControl>();

    void SetUp() override {
        // The flags are static and outlive the engine of the previous test, so each test has to
        // start by resetting them.
        Constants::clearAll();
        lights.setActive(false);
        wheelUi.setActive(false);
        control.steercontrols = &steerButtons;
        control.steerWheelUI = &wheelUi;
        // The control does its scene-start work during a frame. Running one here gets that done
        // before the hand-over, so it cannot change flags in the middle of a test.
        engine.frame(0.02);
        control.setDefaultControls(&bus);
    }
    struct Demands {
        float forward, reverse, brake, steer;
    };
    Demands demands() const {
        return {input.forwardInput, input.reverseInput, input.handbrakeInput, input.steerInput};
    }
};

struct ButtonCase {
    const char* name;
    void (GameControl::*press)();
    float forward, reverse, brake, steer;  // starting from everything held at 1 (steer 1)
    int lights;                            // 1 on, 0 off, -1 unchanged
};

}  // namespace

// Every row checks all four demands, so a handler that touches one too many fails as well.
// Pressing race leaves reverse alone, while pressing reverse clears forward, and releasing either
// one clears both.
TEST_F(Controls, DrivingButtonsWriteTheirDemands) {
    const ButtonCase cases[] = {
        {"RaceButtonPressed", &GameControl::RaceButtonPressed, 1, 1, 1, 1, -1},
        {"RaceButtonReleased", &GameControl::RaceButtonReleased, 0, 0, 1, 1, -1},
        {"ReverseButtonPressed", &GameControl::ReverseButtonPressed, 0, 1, 1, 1, 1},
        {"ReverseButtonReleased", &GameControl::ReverseButtonReleased, 0, 0, 1, 1, 0},
        {"BreakButtonPressed", &GameControl::BreakButtonPressed, 1, 1, 1, 1, 1},
        {"BreakButtonReleased", &GameControl::BreakButtonReleased, 1, 1, 0, 1, 0},
        {"LeftButtonPressed", &GameControl::LeftButtonPressed, 1, 1, 1, -1, -1},
        {"LeftButtonReleased", &GameControl::LeftButtonReleased, 1, 1, 1, 0, -1},
        {"RightButtonPressed", &GameControl::RightButtonPressed, 1, 1, 1, 1, -1},
        {"RightButtonReleased", &GameControl::RightButtonReleased, 1, 1, 1, 0, -1},
        {"btnsReleased", &GameControl::btnsReleased, 0, 0, 1, 0, 0},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from 1 makes a cleared demand visible: ReverseButtonPressed must turn 1, 1, 1,
        // 1 into 0, 1, 1, 1.
        input.forwardInput = input.reverseInput = input.handbrakeInput = input.steerInput = 1;
        lights.setActive(c.lights == 1 ? false : true);  // start opposite to what is expected
        bool before = lights.activeSelf();
        (control.*c.press)();
        Demands d = demands();
        EXPECT_FLOAT_EQ(d.forward, c.forward);
        EXPECT_FLOAT_EQ(d.reverse, c.reverse);
        EXPECT_FLOAT_EQ(d.brake, c.brake);
        EXPECT_FLOAT_EQ(d.steer, c.steer);
        // For -1 the lights were switched on above and must still be on.
        EXPECT_EQ(lights.activeSelf(), c.lights == -1 ? before : c.lights == 1);
    }
}

TEST_F(Controls, ReverseLogsBackOnAndOffOnlyWithLights) {
    LogCapture log;
    control.ReverseButtonPressed();
    control.ReverseButtonReleased();
    EXPECT_TRUE(log.contains("back on"));
    EXPECT_TRUE(log.contains("back off"));

    SceneObject& plain = engine.createObject("PlainBus");
    auto& plainInput = plain.addComponent<BusInput>();
    // A second hand-over redirects the buttons to the new bus, which has no lights below it. The
    // demands must still be written, only the log line is left out.
    control.setDefaultControls(&plain);
    log.clear();
    control.ReverseButtonPressed();
    EXPECT_FLOAT_EQ(plainInput.reverseInput, 1);
    EXPECT_FALSE(log.contains("back on"));
    control.BreakButtonPressed();  // no lights: still brakes
    EXPECT_FLOAT_EQ(plainInput.handbrakeInput, 1);
}

// Steering goes 1, -1, 0. A release writes zero whatever else is held, so the right button must be
// pressed again to steer right.
TEST_F(Controls, ReleasingLeftWhileRightIsHeldStopsSteering) {
    control.RightButtonPressed();
    control.LeftButtonPressed();
    control.LeftButtonReleased();
    EXPECT_FLOAT_EQ(input.steerInput, 0);
}

// This control never received a bus, so its handlers have nothing to write to and must return
// quietly, leaving the fixture's bus untouched too.
TEST_F(Controls, ButtonsBeforeTheHandOverDoNothing) {
    GameControl& fresh = engine.createObject("Fresh").addComponent<GameControl>();
    fresh.RaceButtonPressed();
    fresh.btnsReleased();
    EXPECT_FLOAT_EQ(input.forwardInput, 0);
}

TEST_F(Controls, SchemeButtonsSwitchFlagsAndHudGroupsOnBusLevels) {
    engine.settings().setInt(SavedKeys::kLevelNo, 2);
    control.SteeringControl();
    EXPECT_TRUE(Constants::steercontrol);
    EXPECT_TRUE(Constants::starttime);
    EXPECT_FALSE(Constants::tiltcontrol);
    EXPECT_FALSE(steerButtons.activeSelf());
    EXPECT_TRUE(wheelUi.activeSelf());
    control.ButtonControl();
    EXPECT_FALSE(Constants::steercontrol);
    EXPECT_TRUE(steerButtons.activeSelf());
    EXPECT_FALSE(wheelUi.activeSelf());
}

// On levels 4 and 10 the choice goes to the truck's controls alone. The bus flags stay cleared and
// the HUD groups stay as SetUp left them.
TEST_F(Controls, OnTruckLevelsSchemeButtonsOnlySetTheTruckControlsMode) {
    auto& truck = engine.createObject("Truck").addComponent<TruckMobileControls>();
    control.mobileButtons = &truck;
    for (int level : {4, 10}) {
        SCOPED_TRACE(level);
        engine.settings().setInt(SavedKeys::kLevelNo, level);
        Constants::clearAll();
        control.SteeringControl();
        EXPECT_EQ(truck.mode(), MobileControlMode::SteeringWheel);
        EXPECT_FALSE(Constants::steercontrol);
        EXPECT_FALSE(Constants::starttime);
        EXPECT_TRUE(steerButtons.activeSelf());
        EXPECT_FALSE(wheelUi.activeSelf());
        control.ButtonControl();
        EXPECT_EQ(truck.mode(), MobileControlMode::TouchButtons);
    }
}

TEST_F(Controls, SceneStartSetsTheButtonSchemeFlagsOnBusLevelsOnly) {
    // Set by hand as a marker: the start on truck level 4 must leave it true, the start on bus
    // level 3 must clear it.
    Constants::steercontrol = true;
    engine.settings().setInt(SavedKeys::kLevelNo, 4);
    GameControl& onTruck = engine.createObject("TruckLevel").addComponent<GameControl>();
    engine.frame(0.02);
    EXPECT_TRUE(Constants::steercontrol);  // untouched on a truck level
    EXPECT_EQ(GameControl::instance.get(), &onTruck);

    engine.settings().setInt(SavedKeys::kLevelNo, 3);
    engine.createObject("BusLevel").addComponent<GameControl>();
    engine.frame(0.02);
    EXPECT_FALSE(Constants::steercontrol);
    EXPECT_TRUE(Constants::starttime);
}
