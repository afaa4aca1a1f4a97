#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/UiAnchor.h"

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
    void setSize(const Vector2& size) {
        m_size = size;
        m_referenceSize = size;
    }
    /// The point of the rectangle the transform places, 0..1 in each axis (0.5, 0.5 is the centre).
    Vector2 pivot() const { return m_pivot; }
    void setPivot(const Vector2& pivot) { m_pivot = pivot; }
    /// Places the pivot at a point of the 1280 x 720 reference screen and sizes the rectangle; the
    /// layout moves it to the same place relative to its anchor on the real screen.
    void setRect(const Vector2& position, const Vector2& size);

    /// What the element holds on to when the screen has another shape (Auto: the nearest edge or
    /// corner of its reference rectangle, the centre for one about the middle).
    UiAnchor anchor() const { return m_anchor; }
    void setAnchor(UiAnchor anchor);
    /// The rectangle as authored on the reference screen (lower-left corner and size).
    ScreenRect referenceRect() const;
    /// The rectangle the layout last gave it, screen units, before rotation and scale.
    ScreenRect laidOutRect() const;
    /// Moves the element to where the layout puts it (the reference rectangle stays). `stamp` names
    /// the layout that placed it; the layout pass places an element again only when it changes.
    void applyLayout(const ScreenRect& rect, int stamp);
    /// The layout that last placed the element; -1 before the first.
    int layoutStamp() const { return m_layoutStamp; }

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
    UiAnchor m_anchor = UiAnchor::Auto;
    // The pivot's position on the reference screen; unset until setRect or the first layout.
    Vector2 m_referencePosition{0, 0};
    Vector2 m_referenceSize{100, 100};
    bool m_hasReference = false;
    int m_layoutStamp = -1;
};

}  // namespace br
