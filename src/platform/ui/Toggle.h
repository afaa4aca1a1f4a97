#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiElement.h"

namespace br {

/// An on/off switch. A tap flips it. Handlers run only when the value actually changes,
/// whether a tap or code changed it.
class Toggle : public UiElement, public PointerHandler {
  public:
    Event<bool> onValueChanged;

    bool isOn() const { return m_on; }
    /// Sets the value; handlers run when it differs from the current one.
    void setIsOn(bool on);
    /// Sets the value without running handlers (scene set-up).
    void setIsOnWithoutNotify(bool on);
    bool interactable() const { return m_interactable; }
    void setInteractable(bool interactable) { m_interactable = interactable; }
    /// Object shown while on (the tick); optional.
    SceneObject* checkmark() const { return m_checkmark.get(); }
    void setCheckmark(SceneObject* object);

    void onPointerClick(const PointerEvent& event) override;

  private:
    void showCheckmark();
    bool m_on = false;
    bool m_interactable = true;
    Ref<SceneObject> m_checkmark;
};

}  // namespace br
