/*
 * Turns driving button presses into values on one VehicleInput and switches the steering scheme
 * between buttons and wheel. setDefaultControls has to hand over a bus first; until then the pedal
 * and steering handlers do nothing. On ordinary levels the chosen scheme lives in the Constants
 * flags and in which HUD group is on, while on a truck level the choice goes to mobileButtons
 * instead.
 */
#include "driving/GameControl.h"

#include "driving/Constants.h"
#include "gameplay/LevelRules.h"
#include "gameplay/SavedKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/vehicle/TruckMobileControls.h"
#include "platform/vehicle/VehicleInput.h"

namespace br {

void GameControl::onWake() {
    instance = this;
}

// The level number is read from the settings at each call, so a scheme switch follows the level
// saved at that moment.
bool GameControl::onTruckLevel() const {
    return isTruckLevel(engine().settings().getInt(SavedKeys::kLevelNo, kLevelNoDefaultForOthers));
}

// Play starts in the scheme the player chose in the settings (buttons unless they chose the wheel).
void GameControl::onFirstFrame() {
    const bool wheel =
        engine().settings().getInt(SavedKeys::kControlScheme, kControlSchemeDefault) == kControlSchemeWheel;
    // The button flags come first and a wheel choice then overrides them through SteeringControl.
    // On a truck level with buttons chosen nothing is called, so mobileButtons keeps the mode it
    // already has.
    if (!onTruckLevel()) {
        Constants::starttime = true;
        Constants::tiltcontrol = false;
        Constants::steercontrol = false;
    }
    if (wheel) SteeringControl();
}

// On a truck level only the mode number is passed on, 2 here and 0 in ButtonControl; the flags and
// both HUD groups stay as they were.
void GameControl::SteeringControl() {
    if (onTruckLevel()) {
        if (mobileButtons) mobileButtons->setMobileControlMode(2);
        return;
    }
    Constants::starttime = true;
    Constants::tiltcontrol = false;
    Constants::steercontrol = true;
    if (steercontrols) steercontrols->setActive(false);
    if (steerWheelUI) steerWheelUI->setActive(true);
}

void GameControl::ButtonControl() {
    if (onTruckLevel()) {
        if (mobileButtons) mobileButtons->setMobileControlMode(0);
        return;
    }
    Constants::starttime = true;
    Constants::tiltcontrol = false;
    Constants::steercontrol = false;
    if (steercontrols) steercontrols->setActive(true);
    if (steerWheelUI) steerWheelUI->setActive(false);
}

// A null object clears both references, which turns the pedal and steering handlers into no-ops.
void GameControl::setDefaultControls(SceneObject* obj) {
    vehiclecontrols = obj ? obj->getComponentInChildren<VehicleInput>(true) : nullptr;
    backlights = obj ? obj->findDescendant("backlights") : nullptr;
}

void GameControl::lights(bool on) {
    if (backlights) backlights->setActive(on);
}

void GameControl::RaceButtonPressed() {
    if (!vehiclecontrols) return;
    vehiclecontrols->forwardInput = 1;
}

// Both directions are cleared, so letting go here also ends a reverse press that is still held.
void GameControl::RaceButtonReleased() {
    if (!vehiclecontrols) return;
    vehiclecontrols->forwardInput = 0;
    vehiclecontrols->reverseInput = 0;
}

// Forward is zeroed before reverse is set, so the two never pull against each other after this
// press. The backlights serve reverse and brake alike with no count of holders: the latest event
// decides whether they are lit.
void GameControl::ReverseButtonPressed() {
    if (!vehiclecontrols) return;
    vehiclecontrols->forwardInput = 0;
    vehiclecontrols->reverseInput = 1;
    if (backlights) {
        lights(true);
        Log::debug("back on");
    }
}

void GameControl::ReverseButtonReleased() {
    if (!vehiclecontrols) return;
    vehiclecontrols->forwardInput = 0;
    vehiclecontrols->reverseInput = 0;
    if (backlights) {
        lights(false);
        Log::debug("back off");
    }
}

void GameControl::BreakButtonPressed() {
    if (!vehiclecontrols) return;
    vehiclecontrols->handbrakeInput = 1;
    lights(true);
}

void GameControl::BreakButtonReleased() {
    if (!vehiclecontrols) return;
    vehiclecontrols->handbrakeInput = 0;
    lights(false);
}

void GameControl::LeftButtonPressed() {
    if (vehiclecontrols) vehiclecontrols->steerInput = -1;
}

void GameControl::LeftButtonReleased() {
    if (vehiclecontrols) vehiclecontrols->steerInput = 0;
}

void GameControl::RightButtonPressed() {
    if (vehiclecontrols) vehiclecontrols->steerInput = 1;
}

void GameControl::RightButtonReleased() {
    if (vehiclecontrols) vehiclecontrols->steerInput = 0;
}

void GameControl::btnsReleased() {
    if (!vehiclecontrols) return;
    vehiclecontrols->forwardInput = 0;
    vehiclecontrols->reverseInput = 0;
    vehiclecontrols->steerInput = 0;
    lights(false);
}

}  // namespace br
