#include "platform/ui/Button.h"

namespace br {

void Button::setInteractable(bool interactable) {
    m_interactable = interactable;
    if (!interactable) m_pressed = false;
}

void Button::click() {
    if (m_interactable && isActiveAndEnabled()) onClick.invoke();
}

void Button::onPointerDown(const PointerEvent&) {
    if (!m_interactable) return;
    m_pressed = true;
    onPress.invoke();
}

void Button::onPointerUp(const PointerEvent&) {
    m_clickArmed = m_pressed;
    if (!m_pressed) return;
    m_pressed = false;
    onRelease.invoke();
}

void Button::onPointerClick(const PointerEvent&) {
    // Only a press that lasted to the release clicks (not one cut off by hiding the button).
    if (m_interactable && m_clickArmed) onClick.invoke();
    m_clickArmed = false;
}

// A button hidden while held lets go; its release handlers do not run, as it is no longer there.
void Button::onSwitchOff() {
    m_pressed = false;
}

}  // namespace br
