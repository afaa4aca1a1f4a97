#pragma once

#include <map>
#include <string>
#include <string_view>

namespace br {

/// Named input axes written by on-screen controls ("Horizontal", "Vertical") and read by
/// controllers. Values are kept within -1..1 unless a control writes a per-frame movement;
/// an axis never written reads 0.
class VirtualAxes {
  public:
    /// Axis names the on-screen controls use.
    static constexpr std::string_view kHorizontal = "Horizontal";
    static constexpr std::string_view kVertical = "Vertical";

    float get(std::string_view name) const;
    void set(std::string_view name, float value);
    /// Sets every axis back to 0.
    void clear() { m_values.clear(); }

  private:
    std::map<std::string, float, std::less<>> m_values;
};

}  // namespace br
