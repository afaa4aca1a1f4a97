/*
 * Looks axes up by string_view; a std::string is built only when a new name is first written.
 */
#include "platform/ui/VirtualAxes.h"

#include <cmath>

namespace br {

float VirtualAxes::get(std::string_view name) const {
    auto it = m_values.find(name);
    return it == m_values.end() ? 0.0f : it->second;
}

void VirtualAxes::set(std::string_view name, float value) {
    if (name.empty()) return;
    // A stored NaN would spread into everything computed from the axis.
    if (std::isnan(value)) value = 0;
    auto it = m_values.find(name);
    if (it == m_values.end())
        m_values.emplace(std::string(name), value);
    else
        it->second = value;
}

}  // namespace br
