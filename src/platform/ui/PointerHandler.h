#pragma once

#include "platform/core/Math.h"

namespace br {

/// One finger (or the mouse) on the screen. Positions are in screen units, origin bottom-left.
struct PointerEvent {
    /// Which finger; the mouse is 0.
    int pointerId = 0;
    /// Where the pointer is now.
    Vector2 position{0, 0};
    /// Where it went down.
    Vector2 pressPosition{0, 0};
    /// Movement since the previous event of this pointer.
    Vector2 delta{0, 0};
};

/// Implemented by components that take pointer input. The UI system sends the press to the
/// handler of the topmost element under the pointer, and the drags and the release of that
/// pointer to the same handler; a click follows the release when it is still over the element.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEvent& /*event*/) {}
    virtual void onPointerDrag(const PointerEvent& /*event*/) {}
    virtual void onPointerUp(const PointerEvent& /*event*/) {}
    virtual void onPointerClick(const PointerEvent& /*event*/) {}
};

}  // namespace br
