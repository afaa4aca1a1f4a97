/*
 * Turns the steer, forward, reverse and handbrake members into one set of demands per physics step
 * and hands it to a vehicle found on this object or, failing that, on a parent. Each frame the
 * same vehicle's steer angle comes back to turn the interior wheel model. A reset request is just
 * a flag until a physics step that has a vehicle carries it out, ahead of the new demands.
 */
#include "platform/vehicle/VehicleInput.h"

#include <algorithm>

#include "platform/core/SceneObject.h"

namespace br {

void VehicleInput::onSwitchOn() {
    if (!m_vehicle) m_vehicle = object().getComponent<Vehicle>();
    if (!m_vehicle) m_vehicle = object().getComponentInParent<Vehicle>();
}

void VehicleInput::pressKey(int keyCode) {
    if (keyCode == resetVehicleKey) requestReset();
}

VehicleDemands VehicleInput::computeDemands() {
    VehicleDemands d;
    d.steer = std::clamp(steerInput, -1.0f, 1.0f);
    d.handbrake = handbrakeInput;
    float v = m_vehicle ? m_vehicle->speed() : 0.0f;
    float f = forwardInput;
    float r = reverseInput;
    if (!continuousForwardAndReverse) {
        if (reverseKeyHeld()) {
            d.throttle = -r;
        } else {
            d.throttle = f;
            d.brake = r;
        }
        return d;
    }
    if (v > 0.1f) {
        d.throttle = f;
        // Holding reverse at v = 5 brakes through the branch above; once v has fallen to 0.1 the
        // same r = 1 gives throttle -1, so the bus backs up.
        d.brake = r;
    } else if (r > 0.1f) {
        d.throttle = -r;
    } else if (f > 0.1f) {
        if (v < -0.1f)
            d.brake = f;
        else
            d.throttle = f;
    }
    return d;
}

void VehicleInput::onPhysicsStep() {
    if (!m_vehicle) onSwitchOn();  // the vehicle may have been added after this component
    Vehicle* v = m_vehicle.get();
    if (!v) return;
    readInput();
    m_last = computeDemands();
    // The return above comes first, so a request made while there is no vehicle stays pending.
    if (m_resetRequested) {
        m_resetRequested = false;
        v->resetVehicle();
    }
    v->setDemands(m_last);
}

void VehicleInput::onFrame() {
    frameInput();
    turnSteeringWheelModel();
}

void VehicleInput::turnSteeringWheelModel() {
    SceneObject* model = steeringWheelModel.get();
    Vehicle* v = m_vehicle.get();
    if (!model || !v) return;
    const Quaternion zero{0, 0, 0, 0};
    // Captured once, so each turn starts from the rest pose instead of adding to the last frame's.
    if (orgSteeringWheelRot == zero) orgSteeringWheelRot = model->transform().localRotation();
    float angle = v->steerAngle() * steeringWheelAngleMultiplier * speedmove;
    Vector3 axis = steeringWheelRotateAround == RotateAround::XAxis   ? Vec3::right
                   : steeringWheelRotateAround == RotateAround::YAxis ? Vec3::up
                                                                      : Vec3::forward;
    model->transform().setLocalRotation(orgSteeringWheelRot * Quat::angleAxis(angle, axis));
}

}  // namespace br
