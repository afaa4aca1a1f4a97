#include "driving/BusInput.h"

#include <algorithm>
#include <cmath>

#include "driving/Constants.h"
#include "driving/SteeringWheel.h"
#include "gameplay/SavedKeys.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/InputState.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"

namespace br {

float BusInput::steeringSensitivity(int32_t percent) {
    return static_cast<float>(std::clamp(percent, kSteeringMin, kSteeringMax)) / 100.0f;
}

void BusInput::frameInput() {
    m_sensitivity = steeringSensitivity(engine().settings().getInt(SavedKeys::kSteering, kSteeringDefault));
    if (!vehicle()) return;
    if (!Constants::tiltcontrol && Constants::steercontrol && steerWheel) {
        if (SteeringWheel* wheel = steerWheel->getComponentInChildren<SteeringWheel>(true))
            steerInput = wheel->GetClampedValue();
    }
    if (engine().input().keyPressed(resetVehicleKey)) requestReset();
}

// On a phone, steering is exactly what the buttons or the wheel wrote. Elsewhere the device
// axis steers while it is deflected; when it returns to the middle, steering goes back to 0 once
// and the on-screen controls decide again, so they keep working on a desktop.
void BusInput::readInput() {
    if (engine().app().isPhone() || Constants::tiltcontrol) return;
    float axis = std::clamp(engine().input().axis(steeringAxis), -1.0f, 1.0f);
    if (axis != 0.0f) {
        steerInput = axis;
        m_axisSteering = true;
    } else if (m_axisSteering) {
        steerInput = 0;
        m_axisSteering = false;
    }
}

VehicleDemands BusInput::computeDemands() {
    VehicleDemands d = VehicleInput::computeDemands();
    const float dt = time().fixedDeltaTime;
    const float speed = vehicle() ? std::fabs(vehicle()->speed()) : 0.0f;

    if (Constants::steercontrol && !Constants::tiltcontrol) {
        m_steer = d.steer;
    } else {
        // From walking pace (1.4 m/s) to 50 km/h the wheels turn ever more gently.
        const float t = std::clamp((speed - 1.4f) / (13.9f - 1.4f), 0.0f, 1.0f);
        const float seconds = std::max(steerSecondsSlow + (steerSecondsFast - steerSecondsSlow) * t, 0.05f);
        const bool turningIn = d.steer != 0 && (m_steer == 0 || (d.steer > 0) == (m_steer > 0)) &&
                               std::fabs(d.steer) > std::fabs(m_steer);
        const float step = dt / seconds * (turningIn ? 1.0f : 2.0f) * m_sensitivity;
        m_steer += std::clamp(d.steer - m_steer, -step, step);
    }
    d.steer = m_steer;

    const float wanted = std::max(d.brake, d.handbrake);
    if (wanted > 0) {
        m_braking += dt;
        const float build = brakeRampSeconds > 0 ? std::min(m_braking / brakeRampSeconds, 1.0f) : 1.0f;
        d.brake = wanted * (kBrakeBite + (1 - kBrakeBite) * build);
    } else {
        m_braking = 0;
    }
    d.handbrake = handbrakeInput > 0 && speed < kHoldSpeed ? handbrakeInput : 0.0f;
    return d;
}

bool BusInput::reverseKeyHeld() const {
    if (engine().app().isPhone()) return false;
    const InputState& in = engine().input();
    return in.keyHeld(Keys::LeftControl) || in.keyHeld(Keys::RightControl);
}

}  // namespace br
