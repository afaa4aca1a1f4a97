/*
 * Holds the on/off value and keeps the checkmark object's active state in step with it.
 */
#include "platform/ui/Toggle.h"

namespace br {

void Toggle::setIsOn(bool on) {
    if (on == m_on) return;
    // Value and checkmark change first, so handlers see the new state.
    setIsOnWithoutNotify(on);
    onValueChanged.raise(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    m_on = on;
    showCheckmark();
}

void Toggle::setCheckmark(SceneObject* object) {
    m_checkmark = object;
    showCheckmark();
}

void Toggle::showCheckmark() {
    if (SceneObject* mark = m_checkmark.get(); mark && mark->activeSelf() != m_on) mark->setActive(m_on);
}

void Toggle::onPointerClick(const PointerEvent&) {
    if (m_interactable) setIsOn(!m_on);
}

}  // namespace br
