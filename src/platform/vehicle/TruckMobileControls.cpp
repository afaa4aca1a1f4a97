/*
 * Turns the stored button, tilt, wheel and joystick values into one VehicleDemands per physics
 * step. The input side only stores state; onPhysicsStep reads it, ramps the button steering,
 * chooses throttle or brake from the vehicle's signed speed, and passes the result to
 * Vehicle::setDemands. A mode change swaps the UI groups but leaves held buttons and steering
 * values as they are.
 */
#include "platform/vehicle/TruckMobileControls.h"

#include <algorithm>

#include "platform/core/SceneObject.h"

namespace br {

void TruckMobileControls::setMobileControlMode(int mode) {
    if (mode < 0 || mode > 3) return;
    m_mode = static_cast<MobileControlMode>(mode);
    showModeUi();
}

void TruckMobileControls::showModeUi() {
    auto show = [](const Ref<SceneObject>& group, bool on) {
        if (SceneObject* o = group.get()) o->setActive(on);
    };
    show(touchButtonsUI, m_mode == MobileControlMode::TouchButtons);
    show(steeringWheelUI, m_mode == MobileControlMode::SteeringWheel);
    show(joystickUI, m_mode == MobileControlMode::Joystick);
}

void TruckMobileControls::setButton(MobileButton button, bool down) {
    m_buttons[static_cast<int>(button)] = down;
}

bool TruckMobileControls::pressed(MobileButton button) const {
    return m_buttons[static_cast<int>(button)];
}

void TruckMobileControls::releaseAll() {
    std::fill(std::begin(m_buttons), std::end(m_buttons), false);
}

void TruckMobileControls::onSwitchOn() {
    if (!vehicle) vehicle = object().getComponent<Vehicle>();
    showModeUi();
}

float TruckMobileControls::steering(float dt) {
    float target = (pressed(MobileButton::Right) ? 1.0f : 0.0f) - (pressed(MobileButton::Left) ? 1.0f : 0.0f);
    // Ramped in every mode, so the value is current when the mode returns to buttons. Left and
    // right together aim for 0. At speed 3 and a 0.02 s step it moves 0.06, about a third of a
    // second to full lock.
    m_buttonSteer = Mathf::moveTowards(m_buttonSteer, target, buttonSteerSpeed * dt);
    switch (m_mode) {
        case MobileControlMode::TouchButtons:
            return m_buttonSteer;
        case MobileControlMode::Tilt:
            return tiltInput;
        case MobileControlMode::SteeringWheel:
            return steeringWheelInput;
        case MobileControlMode::Joystick:
            return joystickInput.x;
    }
    return 0;
}

void TruckMobileControls::onPhysicsStep() {
    if (!vehicle) vehicle = object().getComponent<Vehicle>();
    Vehicle* v = vehicle.get();
    if (!v) return;
    float gas = pressed(MobileButton::Gas) ? 1.0f : 0.0f;
    float brake = pressed(MobileButton::Brake) ? 1.0f : 0.0f;
    if (m_mode == MobileControlMode::Joystick) {
        // The stronger of button and stick wins; a stick y of -0.4 alone gives gas 0 and brake
        // 0.4.
        gas = std::max(gas, std::clamp(joystickInput.y, 0.0f, 1.0f));
        brake = std::max(brake, std::clamp(-joystickInput.y, 0.0f, 1.0f));
    }
    VehicleDemands d;
    d.steer = std::clamp(steering(time().deltaTime), -1.0f, 1.0f);
    d.handbrake = pressed(MobileButton::Handbrake) ? 1.0f : 0.0f;
    float speed = v->speed();
    // Gas is tested first, so with both pedals held the brake is ignored.
    if (gas > 0) {
        // Gas while rolling backwards brakes first.
        if (speed < -reverseBelowSpeed)
            d.brake = gas;
        else
            d.throttle = gas;
    } else if (brake > 0) {
        // At 0.4 m/s with the default threshold of 0.5, or when already rolling backwards, a full
        // brake becomes throttle -1.
        if (speed > reverseBelowSpeed)
            d.brake = brake;
        else
            d.throttle = -brake;
    }
    m_last = d;
    v->setDemands(d);
}

}  // namespace br
