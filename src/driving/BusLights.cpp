/*
 * Turns the vehicle's current demands into lamp states once a frame. onFrame compares the new
 * states with the stored ones and calls show only for a group that changed, so after waking,
 * materials are written on transitions alone. onWake paints the groups dim first, which matches
 * the stored flags' initial false.
 */
#include "driving/BusLights.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/vehicle/Vehicle.h"

namespace br {

void BusLights::onWake() {
    m_vehicle = object().getComponent<Vehicle>();
    show(brakeLamps, false, brakeLit, brakeDim);
    show(leftIndicators, false, indicatorLit, indicatorDim);
    show(rightIndicators, false, indicatorLit, indicatorDim);
}

void BusLights::onFrame() {
    // Looked up again while the reference is empty; with no vehicle, default demands are used.
    if (!m_vehicle) m_vehicle = object().getComponent<Vehicle>();
    const Vehicle* vehicle = m_vehicle.get();
    const VehicleDemands d = vehicle ? vehicle->demands() : VehicleDemands{};
    const bool braking = d.brake >= brakeThreshold || d.handbrake >= brakeThreshold;
    const int turning = d.steer > steerThreshold ? 1 : (d.steer < -steerThreshold ? -1 : 0);
    m_blinking = turning != 0 ? m_blinking + time().deltaTime : 0.0f;
    // With blinkSeconds at 0.7, 0.8 s of steering leaves 0.1, under 0.35, so the lamp is lit; at
    // 0.5 s it is dark.
    const bool blinkOn = turning != 0 && std::fmod(m_blinking, blinkSeconds) < blinkSeconds * 0.5f;
    const bool left = blinkOn && turning < 0, right = blinkOn && turning > 0;
    if (braking != m_brake) show(brakeLamps, braking, brakeLit, brakeDim);
    if (left != m_left) show(leftIndicators, left, indicatorLit, indicatorDim);
    if (right != m_right) show(rightIndicators, right, indicatorLit, indicatorDim);
    m_brake = braking;
    m_left = left;
    m_right = right;
}

void BusLights::show(const std::vector<Ref<MeshRenderer>>& lamps, bool lit, const Color& on,
                     const Color& off) {
    for (const Ref<MeshRenderer>& lamp : lamps) {
        if (!lamp) continue;
        Material& m = lamp->material();
        m.setColor(lit ? on : off);
        m.setEmission(lit ? on : Color{0, 0, 0, 1});
    }
}

}  // namespace br
