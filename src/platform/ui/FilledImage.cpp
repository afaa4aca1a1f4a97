/*
 * Clamps the drawn fraction to 0..1 and reads NaN as empty.
 */
#include "platform/ui/FilledImage.h"

#include <cmath>

#include "platform/core/Math.h"

namespace br {

void FilledImage::setFillAmount(float amount) {
    m_fill = std::isnan(amount) ? 0.0f : Mathf::clamp01(amount);
}

}  // namespace br
