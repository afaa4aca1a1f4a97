/*
 * Raises the gauge by frame time over fill time, stopping at 1.
 */
#include "gameplay/FuelPump.h"

#include <algorithm>

#include "platform/ui/FilledImage.h"

namespace br {

void FuelPump::onFrame() {
    if (!gauge || fillSeconds <= 0) return;
    gauge->setFillAmount(std::min(1.0f, gauge->fillAmount() + time().deltaTime / fillSeconds));
}

}  // namespace br
