#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/PointerHandler.h"

namespace br {

/// Passes the pointer events of the element on its object to handlers: a widget that reads
/// raw presses, drags and releases (the steering wheel) adds one to its graphic and listens.
class PointerEvents : public Component, public PointerHandler {
  public:
    Event<const PointerEvent&> onDown;
    Event<const PointerEvent&> onDrag;
    Event<const PointerEvent&> onUp;
    Event<const PointerEvent&> onClick;

    void onPointerDown(const PointerEvent& event) override { onDown.raise(event); }
    void onPointerDrag(const PointerEvent& event) override { onDrag.raise(event); }
    void onPointerUp(const PointerEvent& event) override { onUp.raise(event); }
    void onPointerClick(const PointerEvent& event) override { onClick.raise(event); }
};

}  // namespace br
