#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace br {

/// A rectangle on the screen. Its object's transform places it: the transform's x and y are the
/// pivot's screen position (screen units, origin bottom-left, composed through the parents),
/// its z rotation turns it (positive is counter-clockwise) and its scale sizes it. Elements
/// draw in hierarchy order, later ones on top; a higher draw order lifts an element above all
/// lower ones.
class UiElement : public Component {
  public:
    /// Width and height in screen units (before scale).
    Vector2 size() const { return m_size; }
    void setSize(const Vector2& size) { m_size = size; }
    /// The point of the rectangle the transform places, 0..1 in each axis (0.5, 0.5 is the centre).
    Vector2 pivot() const { return m_pivot; }
    void setPivot(const Vector2& pivot) { m_pivot = pivot; }
    /// Places the pivot at a screen point and sizes the rectangle.
    void setRect(const Vector2& position, const Vector2& size);

    /// Layer; higher draws above and takes pointers first.
    int drawOrder() const { return m_drawOrder; }
    void setDrawOrder(int order) { m_drawOrder = order; }
    /// Whether the element catches pointers (and so blocks elements below it).
    bool raycastTarget() const { return m_raycastTarget; }
    void setRaycastTarget(bool catches) { m_raycastTarget = catches; }

    /// The four corners on screen: bottom-left, top-left, top-right, bottom-right of the rectangle.
    std::array<Vector2, 4> screenCorners() const;
    /// Centre of the rectangle on screen.
    Vector2 screenCenter() const;
    /// Whether a screen point lies inside the (turned, scaled) rectangle.
    bool contains(const Vector2& screenPoint) const;

  protected:
    /// Where a screen point lies in the rectangle: 0..1 across and up, unclamped.
    Vector2 normalizedPoint(const Vector2& screenPoint) const;

  private:
    Vector2 m_size{100, 100};
    Vector2 m_pivot{0.5f, 0.5f};
    int m_drawOrder = 0;
    bool m_raycastTarget = true;
};

}  // namespace br
