#include "driving/TimerController.h"

#include <cmath>
#include <cstdio>

#include "platform/ui/UiText.h"

namespace br {

std::string TimerController::format(int32_t minutes, int32_t seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    return text;
}

void TimerController::onFrame() {
    if (!isTime) {
        if (TimerObject) TimerObject->setActive(false);
        return;
    }
    if (TimerObject) TimerObject->setActive(true);
    if (time < 0) {
        if (TimerObject) TimerObject->setActive(false);
        return;
    }
    time -= Component::time().deltaTime;
    minutes = static_cast<int32_t>(std::trunc(time)) / 60;
    seconds = Mathf::roundToInt(std::fmod(time, 60.0f));
    // Running out of time does not end the level: the next frame only hides the panel for good.
    if (TimerText) TimerText->setText(format(minutes, seconds));
}

}  // namespace br
