#include "driving/TimerController.h"

#include <algorithm>
#include <cstdio>

#include "platform/ui/UiText.h"

namespace br {

std::string TimerController::format(int32_t minutes, int32_t seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    return text;
}

std::string TimerController::label(float secondsLeft) {
    const int32_t total = std::max(Mathf::roundToInt(secondsLeft), 0);
    return format(total / 60, total % 60);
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
    // The countdown starts once the player has read the objective.
    if (!(holdWhileShown && holdWhileShown->activeInHierarchy())) time -= Component::time().deltaTime;
    const int32_t total = std::max(Mathf::roundToInt(time), 0);
    minutes = total / 60;
    seconds = total % 60;
    // Running out of time does not end the level: the next frame only hides the panel for good.
    if (TimerText) TimerText->setText(label(time));
}

}  // namespace br
