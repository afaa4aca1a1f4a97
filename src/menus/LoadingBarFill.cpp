/*
 * Fills the bar from elapsed frame time alone, starting again from empty at each switch-on; no
 * real load progress is read.
 */
#include "menus/LoadingBarFill.h"

#include "platform/core/Math.h"
#include "platform/ui/FilledImage.h"

namespace br {

void LoadingBarFill::onSwitchOn() {
    m_elapsed = 0;
    if (bar) bar->setFillAmount(0);
}

void LoadingBarFill::onFrame() {
    m_elapsed += time().deltaTime;
    // 1.8 of 3.6 seconds gives 0.5; a zero or negative `seconds` shows a full bar instead of being
    // divided by.
    if (bar) bar->setFillAmount(seconds > 0 ? Mathf::clamp01(m_elapsed / seconds) : 1);
}

}  // namespace br
