#pragma once

#include <string>

#include "platform/core/Math.h"

namespace br {

struct Time;

/// A short message over everything at a screen position, shown for some seconds of real time
/// (so it still goes away while the game is paused). A new message replaces the one showing.
class Toast {
  public:
    explicit Toast(const Time& time) : m_time(time) {}

    /// Shows `text` centred at `screenPosition` for `seconds` of real time (<= 0: not shown).
    void show(std::string text, float seconds, const Vector2& screenPosition);
    /// Hides the message now.
    void hide() { m_hideAt = 0; }

    /// Whether a message is showing at this moment.
    bool visible() const;
    const std::string& text() const { return m_text; }
    Vector2 position() const { return m_position; }
    /// Real seconds until it hides (0 when hidden).
    float remaining() const;

  private:
    const Time& m_time;
    std::string m_text;
    Vector2 m_position{0, 0};
    double m_hideAt = 0;
};

}  // namespace br
