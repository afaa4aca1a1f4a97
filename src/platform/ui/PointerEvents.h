#pragma once

#include "platform/core/Component.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiEvent.h"

namespace br {

/// Passes the pointer events of the element on its object to handlers: a widget that reads
/// raw presses, drags and releases (the steering wheel) adds one to its graphic and listens.
class PointerEvents : public Component, public PointerHandler {
  public:
    UiEvent<const PointerEvent&> onDown;
    UiEvent<const PointerEvent&> onDrag;
    UiEvent<const PointerEvent&> onUp;
    UiEvent<const PointerEvent&> onClick;

    void onPointerDown(const PointerEvent& event) override { onDown.invoke(event); }
    void onPointerDrag(const PointerEvent& event) override { onDrag.invoke(event); }
    void onPointerUp(const PointerEvent& event) override { onUp.invoke(event); }
    void onPointerClick(const PointerEvent& event) override { onClick.invoke(event); }
};

}  // namespace br
