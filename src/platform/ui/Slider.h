#pragma once

#include "platform/core/Event.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiElement.h"

namespace br {

/// A bar with a value between a minimum and a maximum, filled left to right. Handlers run
/// when the value changes. Dragging along an interactable slider sets the value from the
/// pointer's place across it.
class Slider : public UiElement, public PointerHandler {
  public:
    Event<float> onValueChanged;

    float value() const { return m_value; }
    /// Sets the value, clamped to min..max (rounded when whole numbers); handlers run on a change.
    void setValue(float value);
    void setValueWithoutNotify(float value);
    float minValue() const { return m_min; }
    float maxValue() const { return m_max; }
    /// Sets the range (the larger bound becomes the maximum) and re-clamps the value.
    void setRange(float min, float max);
    bool wholeNumbers() const { return m_wholeNumbers; }
    void setWholeNumbers(bool whole);
    /// Value as 0..1 of the range (0 for an empty range).
    float normalizedValue() const;
    bool interactable() const { return m_interactable; }
    void setInteractable(bool interactable) { m_interactable = interactable; }

    void onPointerDown(const PointerEvent& event) override;
    void onPointerDrag(const PointerEvent& event) override;

  private:
    float clamped(float value) const;
    void setFromPointer(const Vector2& screenPoint);

    float m_value = 0;
    float m_min = 0;
    float m_max = 1;
    bool m_wholeNumbers = false;
    bool m_interactable = true;
};

}  // namespace br
