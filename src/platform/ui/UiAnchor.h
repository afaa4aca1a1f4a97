#pragma once

#include "platform/core/Math.h"

namespace br {

/// Where a UI element holds on when the screen is not the 1280 x 720 reference shape: a corner,
/// the middle of an edge, the centre, or stretched over its parent (a full-screen backdrop).
/// `Auto` lets the layout pick the nearest one from the element's reference rectangle.
enum class UiAnchor {
    Auto,
    BottomLeft,
    Bottom,
    BottomRight,
    Left,
    Center,
    Right,
    TopLeft,
    Top,
    TopRight,
    Stretch
};

/// A rectangle in screen units: lower-left corner and size.
struct ScreenRect {
    Vector2 min{0, 0};
    Vector2 size{0, 0};

    Vector2 max() const { return min + size; }
    Vector2 center() const { return min + size * 0.5f; }
    bool overlaps(const ScreenRect& o, float slack = 0.5f) const;
    /// Whether `inner` lies inside this rectangle (with `slack` units of rounding allowed).
    bool holds(const ScreenRect& inner, float slack = 0.5f) const;
};

/// Space the screen keeps clear of controls (a notch, rounded corners, a gesture bar), in screen
/// units from each edge.
struct SafeInsets {
    float left = 0, top = 0, right = 0, bottom = 0;
};

}  // namespace br
