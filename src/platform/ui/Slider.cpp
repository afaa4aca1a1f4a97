/*
 * Keeps a value inside a range and reports changes. Pointer input, code and range changes meet in
 * `setValue`, which clamps, compares and only then raises the event; `setValueWithoutNotify` skips
 * the last two steps.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"

namespace br {

float Slider::clamped(float value) const {
    // A clamp would let NaN through, and NaN never equals the stored value.
    if (std::isnan(value)) value = m_min;
    value = std::clamp(value, m_min, m_max);
    return m_wholeNumbers ? std::round(value) : value;
}

void Slider::setValue(float value) {
    const float v = clamped(value);
    if (v == m_value) return;
    m_value = v;
    onValueChanged.raise(v);
}

void Slider::setValueWithoutNotify(float value) {
    m_value = clamped(value);
}

void Slider::setRange(float min, float max) {
    m_min = std::min(min, max);
    m_max = std::max(min, max);
    // Handlers run if the new range moves the value.
    setValue(m_value);
}

void Slider::setWholeNumbers(bool whole) {
    m_wholeNumbers = whole;
    setValue(m_value);
}

float Slider::normalizedValue() const {
    return m_max > m_min ? (m_value - m_min) / (m_max - m_min) : 0.0f;
}

void Slider::onPointerDown(const PointerEvent& event) {
    setFromPointer(event.position);
}

void Slider::onPointerDrag(const PointerEvent& event) {
    setFromPointer(event.position);
}

void Slider::setFromPointer(const Vector2& screenPoint) {
    if (!m_interactable) return;
    const float across = Mathf::clamp01(normalizedPoint(screenPoint).x);
    // Range 10..20 at 0.25 across gives 12.5, or 13 in whole numbers.
    setValue(m_min + across * (m_max - m_min));
}

}  // namespace br
