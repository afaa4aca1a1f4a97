#include "driving/BusInput.h"

#include <algorithm>

#include "driving/Constants.h"
#include "driving/SteeringWheel.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace br {

void BusInput::frameInput() {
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

bool BusInput::reverseKeyHeld() const {
    if (engine().app().isPhone()) return false;
    const InputState& in = engine().input();
    return in.keyHeld(Keys::LeftControl) || in.keyHeld(Keys::RightControl);
}

}  // namespace br
