/*
 * Reads the speed of the rigid body on its own object at a fixed interval, in a routine begun on
 * the first frame, and shows it on needle and text.
 */
#include "driving/SpeedoMeterWorking.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiText.h"

namespace br {

void SpeedoMeterWorking::onFirstFrame() {
    startRoutine(refresh());
}

Routine SpeedoMeterWorking::refresh() {
    for (;;) {
        co_await WaitSeconds{kInterval};
        Rigidbody* body = object().getComponent<Rigidbody>();
        if (!body) {
            Log::error("SPEEDO: " + object().name() + " has no rigid body to read");
            co_return;
        }
        // 10 m/s gives 36 km/h and turns the needle by -36 degrees; the text drops fractions.
        kph = glm::length(body->velocity()) * 3.6f;
        if (needleSprite) needleSprite->transform().setLocalRotation(Quat::euler(0, 0, -kph));
        speed = static_cast<int32_t>(std::trunc(kph));
        if (sppedText) sppedText->setText(std::to_string(speed));
    }
}

}  // namespace br
