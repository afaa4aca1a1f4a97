#include "platform/ui/Button.h"

#include "platform/core/SceneObject.h"

namespace br {

void Button::setInteractable(bool interactable) {
    m_interactable = interactable;
    if (!interactable) letGo();
}

void Button::click() {
    if (m_interactable && isActiveAndEnabled()) onClick.raise();
}

void Button::onPointerDown(const PointerEvent&) {
    if (!m_interactable) return;
    m_pressed = true;
    onPress.raise();
}

void Button::onPointerUp(const PointerEvent&) {
    m_clickArmed = m_pressed;
    if (!m_pressed) return;
    m_pressed = false;
    onRelease.raise();
}

void Button::onPointerClick(const PointerEvent&) {
    // Only a press that lasted to the release clicks (not one cut off by hiding the button).
    if (m_interactable && m_clickArmed) onClick.raise();
    m_clickArmed = false;
}

// A held button that hides or stops taking presses lets go as the finger lifting would: its
// release handlers run (a horn stops, a pedal comes up), but it never clicks, and the finger's
// real release later finds nothing held.
void Button::letGo() {
    m_clickArmed = false;
    if (!m_pressed) return;
    m_pressed = false;
    onRelease.raise();
}

void Button::onSwitchOff() {
    // A button going with its object lets go silently: what its release handlers would reach may
    // already be gone with the same scene.
    if (object().destroyPending()) {
        m_pressed = false;
        m_clickArmed = false;
        return;
    }
    letGo();
}

}  // namespace br
