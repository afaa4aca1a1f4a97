#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace br {

/// The on-screen diagnostic text overlay of the ad controllers: the last few lines, for the
/// renderer to draw while an ads debug switch is on.
class AdDiagnostics {
  public:
    /// Lines kept; older ones scroll away.
    static constexpr size_t kMaxLines = 12;

    /// Adds a line to the overlay.
    static void overlay(std::string_view line);
    /// The overlay's lines, oldest first.
    static const std::deque<std::string>& lines();
    static void clear();
};

}  // namespace br
