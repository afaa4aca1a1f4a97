#pragma once

#include "platform/core/Math.h"
#include "platform/ui/UiAnchor.h"

namespace br {

class UiSystem;

/// Gives `ui` the canvas of a framebuffer `width` x `height` pixels and the safe area of the
/// insets `insetsPx` (pixels of that framebuffer), and lays it out: what every backend that
/// draws the UI does before it handles input or draws.
void fitUiToFramebuffer(UiSystem& ui, int width, int height, const SafeInsets& insetsPx);

/// Maps the UI's screen units (a fixed canvas, origin bottom-left) onto the window's pixels:
/// the canvas is scaled evenly to fit the window and centred, so the layout keeps its shape in
/// any window. Window pixels have their origin at the top-left, as SDL reports them.
class UiViewport {
  public:
    UiViewport(const Vector2& canvasUnits, int windowWidth, int windowHeight);

    /// Pixels per screen unit.
    float scale() const { return m_scale; }
    /// A canvas point in framebuffer pixels (origin bottom-left).
    Vector2 toPixels(const Vector2& units) const { return m_offset + units * m_scale; }
    /// A window point (origin top-left, as mouse and touch events give it) in canvas units.
    Vector2 toUnits(const Vector2& windowPixel) const;
    /// A normalised touch point (0..1 from the top-left) in canvas units.
    Vector2 fromNormalized(const Vector2& normalized) const;
    Vector2 canvas() const { return m_canvas; }

  private:
    Vector2 m_canvas;
    float m_windowHeight;
    float m_windowWidth;
    float m_scale;
    Vector2 m_offset;
};

}  // namespace br
