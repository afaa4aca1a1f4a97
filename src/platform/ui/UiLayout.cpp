/*
 * Fits rectangles authored on the reference screen to the real one. `canvasFor` turns pixels into
 * screen units, `infer` picks an anchor for `Auto`, and `place` carries a rectangle over from its
 * parent's reference rectangle to the parent's present one. The functions work from their
 * arguments and constants and keep no state between calls.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

namespace br {

namespace {

// An element this close to its parent's middle (fraction of the parent's size) is centred on it.
constexpr float kMiddleBand = 0.15f;
// An element covering this much of its parent in both directions stretches with it.
constexpr float kStretchCover = 0.9f;

}  // namespace

bool ScreenRect::overlaps(const ScreenRect& o, float slack) const {
    const Vector2 lo = glm::max(min, o.min), hi = glm::min(max(), o.max());
    // Rectangles that only touch, or share no more than `slack` in either direction, do not
    // overlap.
    return hi.x - lo.x > slack && hi.y - lo.y > slack;
}

bool ScreenRect::holds(const ScreenRect& inner, float slack) const {
    return inner.min.x >= min.x - slack && inner.min.y >= min.y - slack && inner.max().x <= max().x + slack &&
           inner.max().y <= max().y + slack;
}

Vector2 UiLayout::canvasFor(float widthPixels, float heightPixels) {
    if (widthPixels <= 0 || heightPixels <= 0) return kReference;
    // The smaller scale wins, so the canvas is at least `kMinWidth` wide and `kReference.y` high.
    const float unit = std::min(heightPixels / kReference.y, widthPixels / kMinWidth);
    return {widthPixels / unit, heightPixels / unit};
}

UiAnchor UiLayout::infer(const ScreenRect& e, const ScreenRect& parent) {
    if (parent.size.x <= 0 || parent.size.y <= 0) return UiAnchor::Center;
    const Vector2 cover = e.size / parent.size;
    // Tested before the grid, where a full cover would come out as `Center` and not grow.
    if (cover.x >= kStretchCover && cover.y >= kStretchCover) return UiAnchor::Stretch;
    const Vector2 at = (e.center() - parent.min) / parent.size;
    auto side = [](float t) { return std::abs(t - 0.5f) <= kMiddleBand ? 1 : (t < 0.5f ? 0 : 2); };
    static constexpr UiAnchor kGrid[3][3] = {{UiAnchor::BottomLeft, UiAnchor::Bottom, UiAnchor::BottomRight},
                                             {UiAnchor::Left, UiAnchor::Center, UiAnchor::Right},
                                             {UiAnchor::TopLeft, UiAnchor::Top, UiAnchor::TopRight}};
    // Rows go bottom to top: a centre at (0.9, 0.2) gives column 2, row 0, `BottomRight`.
    return kGrid[side(at.y)][side(at.x)];
}

Vector2 UiLayout::anchorPoint(UiAnchor anchor) {
    switch (anchor) {
        case UiAnchor::BottomLeft:
            return {0, 0};
        case UiAnchor::Bottom:
            return {0.5f, 0};
        case UiAnchor::BottomRight:
            return {1, 0};
        case UiAnchor::Left:
            return {0, 0.5f};
        case UiAnchor::Right:
            return {1, 0.5f};
        case UiAnchor::TopLeft:
            return {0, 1};
        case UiAnchor::Top:
            return {0.5f, 1};
        case UiAnchor::TopRight:
            return {1, 1};
        // `place` deals with `Auto` and `Stretch` before asking.
        case UiAnchor::Auto:
        case UiAnchor::Center:
        case UiAnchor::Stretch:
            return {0.5f, 0.5f};
    }
    return {0.5f, 0.5f};
}

ScreenRect UiLayout::place(UiAnchor anchor, const ScreenRect& reference, const ScreenRect& parentReference,
                           const ScreenRect& parentNow) {
    if (anchor == UiAnchor::Auto) anchor = infer(reference, parentReference);
    ScreenRect out = reference;
    if (anchor == UiAnchor::Stretch) {
        // Keeps its margins to the parent's edges.
        out.size = glm::max(reference.size + (parentNow.size - parentReference.size), Vector2{0, 0});
        // A parent going from 1280 to 1600 wide takes a 1200-wide child to 1520, and the left
        // margin stays.
        out.min = parentNow.min + (reference.min - parentReference.min);
        return out;
    }
    const Vector2 a = anchorPoint(anchor);
    // The distance from anchor to centre stays fixed: a centre at 1180, anchored right in a parent
    // 1280 wide, has offset -100 and so lands at 1500 when the parent is 1600 wide.
    const Vector2 offset = reference.center() - (parentReference.min + a * parentReference.size);
    out.min = parentNow.min + a * parentNow.size + offset - reference.size * 0.5f;
    return out;
}

}  // namespace br
