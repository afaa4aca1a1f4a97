/*
 * Fits the UI's canvas into a window and converts points between the two. Drawing goes from units
 * to bottom-up pixels, input comes back from top-down window points, and both use the one scale
 * and offset set at construction, so a resized window needs a new UiViewport.
 */
#include "backends/gl/ui/UiViewport.h"

#include <algorithm>

#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"

namespace br {

UiViewport::UiViewport(const Vector2& canvasUnits, int windowWidth, int windowHeight)
    : m_canvas(canvasUnits),
      m_windowHeight(static_cast<float>(windowHeight)),
      m_windowWidth(static_cast<float>(windowWidth)) {
    const float sx = canvasUnits.x > 0 ? m_windowWidth / canvasUnits.x : 1;
    const float sy = canvasUnits.y > 0 ? m_windowHeight / canvasUnits.y : 1;
    // The smaller ratio fits both sides: a 1000 x 500 canvas in 2000 x 1500 gets scale 2 and
    // offset (0, 250). The lower bound keeps toUnits() from dividing by zero.
    m_scale = std::max(1e-4f, std::min(sx, sy));
    m_offset = (Vector2{m_windowWidth, m_windowHeight} - canvasUnits * m_scale) * 0.5f;
}

Vector2 UiViewport::toUnits(const Vector2& p) const {
    // Flipped before the offset is removed, since the offset is measured bottom-up.
    const Vector2 bottomUp{p.x, m_windowHeight - p.y};
    return (bottomUp - m_offset) / m_scale;
}

Vector2 UiViewport::fromNormalized(const Vector2& n) const {
    return toUnits({n.x * m_windowWidth, n.y * m_windowHeight});
}

void fitUiToFramebuffer(UiSystem& ui, int width, int height, const SafeInsets& px) {
    const Vector2 canvas = UiLayout::canvasFor(static_cast<float>(width), static_cast<float>(height));
    ui.setScreenSize(canvas);
    const float unitsPerPixel = height > 0 ? canvas.y / static_cast<float>(height) : 1;
    const SafeInsets units{px.left * unitsPerPixel, px.top * unitsPerPixel, px.right * unitsPerPixel,
                           px.bottom * unitsPerPixel};
    const SafeInsets now = ui.safeArea();
    // A new safe area lays the anchored controls out again; the same one leaves them be.
    if (units.left != now.left || units.top != now.top || units.right != now.right ||
        units.bottom != now.bottom)
        ui.setSafeArea(units);
    ui.layout();
}

}  // namespace br
