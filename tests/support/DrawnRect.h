#pragma once

#include "platform/ui/UiElement.h"
#include "platform/ui/UiLayout.h"

namespace br::test {

/// The element's rectangle as drawn (turned and scaled), screen units.
inline ScreenRect drawnRect(const UiElement& e) {
    const auto c = e.screenCorners();
    Vector2 lo = c[0], hi = c[0];
    for (const Vector2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi - lo};
}

}  // namespace br::test
