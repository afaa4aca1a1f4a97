#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/ui/UiElement.h"

namespace br {

/// A coloured rectangle, optionally showing a named picture; panels are images. It catches
/// pointers, so a panel blocks the buttons beneath it.
class Image : public UiElement {
  public:
    Color color() const { return m_color; }
    void setColor(const Color& color) { m_color = color; }
    /// Picture drawn in the rectangle (made in code by name); empty for a plain colour.
    const std::string& spriteName() const { return m_sprite; }
    void setSpriteName(std::string name) { m_sprite = std::move(name); }

  private:
    Color m_color{1, 1, 1, 1};
    std::string m_sprite;
};

}  // namespace br
