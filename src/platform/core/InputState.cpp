/*
 * Keeps axis values by name and turns key events into two sets, keys held and keys newly pressed.
 */
#include "platform/core/InputState.h"

#include <algorithm>

namespace br {

float InputState::axis(std::string_view name) const {
    auto it = m_axes.find(name);
    return it == m_axes.end() ? 0.0f : it->second;
}

void InputState::setAxis(std::string_view name, float value) {
    auto it = m_axes.find(name);
    float v = std::clamp(value, -1.0f, 1.0f);
    if (it == m_axes.end())
        m_axes.emplace(std::string(name), v);
    else
        it->second = v;
}

void InputState::keyDown(int key) {
    // A repeated down for a key still held adds no new press.
    if (m_held.insert(key).second) m_pressed.insert(key);
}

void InputState::keyUp(int key) {
    // The press stays recorded until the frame ends, so a quick tap still counts.
    m_held.erase(key);
}

void InputState::clear() {
    m_axes.clear();
    m_held.clear();
    m_pressed.clear();
}

}  // namespace br
