#pragma once

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiElement.h"

namespace br {

/// A push button. A press runs onPress, the release runs onRelease, and a release still over
/// the button runs onClick. A button that is not interactable still blocks pointers but runs
/// nothing. A held button that is hidden or made not interactable is let go: onRelease runs,
/// onClick does not.
class Button : public UiElement, public PointerHandler {
  public:
    Event<> onClick;
    Event<> onPress;
    Event<> onRelease;

    bool interactable() const { return m_interactable; }
    /// Making a held button not interactable lets it go: its release handlers run, it never clicks.
    void setInteractable(bool interactable);
    /// Held down by a pointer (the pressed look).
    bool pressed() const { return m_pressed; }
    Color color() const { return m_color; }
    void setColor(const Color& color) { m_color = color; }

    /// Clicks from code, as a tap would (only when interactable and active).
    void click();

    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    void onPointerClick(const PointerEvent& event) override;
    void onSwitchOff() override;

  private:
    void letGo();
    bool m_interactable = true;
    bool m_pressed = false;
    bool m_clickArmed = false;
    Color m_color{1, 1, 1, 1};
};

}  // namespace br
