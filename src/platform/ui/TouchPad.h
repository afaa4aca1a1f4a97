#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiElement.h"

namespace br {

/// A touch area for looking around: each frame it writes the finger's movement during the
/// previous frame, times `sensitivity`, into two virtual axes (0 when the finger is still or
/// up). Controllers read the axes in their per-frame or after-frame handlers.
class TouchPad : public UiElement, public PointerHandler {
  public:
    /// Virtual axes written; "Horizontal" and "Vertical" by default.
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    /// Axis units per screen unit of finger movement.
    float sensitivity = 0.05f;

    /// Held by a finger.
    bool held() const { return m_held; }

    void onPointerDown(const PointerEvent& event) override;
    void onPointerDrag(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    void onSwitchOff() override;
    void onFrame() override;

  private:
    void publish(const Vector2& value);
    Vector2 m_pending{0, 0};
    bool m_held = false;
};

}  // namespace br
