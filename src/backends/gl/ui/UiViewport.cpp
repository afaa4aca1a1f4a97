#include "backends/gl/ui/UiViewport.h"

#include <algorithm>

namespace br {

UiViewport::UiViewport(const Vector2& canvasUnits, int windowWidth, int windowHeight)
    : m_canvas(canvasUnits),
      m_windowHeight(static_cast<float>(windowHeight)),
      m_windowWidth(static_cast<float>(windowWidth)) {
    const float sx = canvasUnits.x > 0 ? m_windowWidth / canvasUnits.x : 1;
    const float sy = canvasUnits.y > 0 ? m_windowHeight / canvasUnits.y : 1;
    m_scale = std::max(1e-4f, std::min(sx, sy));
    m_offset = (Vector2{m_windowWidth, m_windowHeight} - canvasUnits * m_scale) * 0.5f;
}

Vector2 UiViewport::toUnits(const Vector2& p) const {
    const Vector2 bottomUp{p.x, m_windowHeight - p.y};
    return (bottomUp - m_offset) / m_scale;
}

Vector2 UiViewport::fromNormalized(const Vector2& n) const {
    return toUnits({n.x * m_windowWidth, n.y * m_windowHeight});
}

}  // namespace br
