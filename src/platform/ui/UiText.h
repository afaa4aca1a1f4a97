#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/ui/UiElement.h"

namespace br {

enum class TextAlignment { Left, Center, Right };

/// A text label. Labels let pointers through by default, so a label on a button does not
/// take the button's presses.
class UiText : public UiElement {
  public:
    UiText() { setRaycastTarget(false); }

    const std::string& text() const { return m_text; }
    void setText(std::string text) { m_text = std::move(text); }
    /// Letter height in screen units (kept >= 1).
    int fontSize() const { return m_fontSize; }
    void setFontSize(int size);
    Color color() const { return m_color; }
    void setColor(const Color& color) { m_color = color; }
    TextAlignment alignment() const { return m_alignment; }
    void setAlignment(TextAlignment alignment) { m_alignment = alignment; }

  private:
    std::string m_text;
    int m_fontSize = 24;
    Color m_color{1, 1, 1, 1};
    TextAlignment m_alignment = TextAlignment::Center;
};

}  // namespace br
