/*
 * Ties a rectangle to its object's transform. The authored rectangle (the reference fields) is
 * kept apart from the laid-out one (transform position and `m_size`), so each layout starts from
 * the authored values and errors do not build up. Corners, centre and hit tests go through the
 * transform, so they follow rotation, scale and parents.
 */
#include "platform/ui/UiElement.h"

#include "platform/core/Transform.h"

namespace br {

void UiElement::setRect(const Vector2& position, const Vector2& size) {
    Transform& t = transform();
    t.setPosition({position.x, position.y, t.position().z});
    m_size = size;
    m_referenceSize = size;
    m_referencePosition = position;
    m_hasReference = true;
    // No longer matches the last layout, so the next pass places the element again.
    m_layoutStamp = -1;
}

void UiElement::setAnchor(UiAnchor anchor) {
    m_anchor = anchor;
    m_layoutStamp = -1;
}

ScreenRect UiElement::referenceRect() const {
    // An element placed by hand (no setRect) was placed on the reference screen.
    const Vector2 at = m_hasReference ? m_referencePosition : Vector2{transform().position()};
    // Pivot (0.5, 0.5) at (100, 50) with size (40, 20) gives a lower-left corner of (80, 40).
    return {at - m_pivot * m_referenceSize, m_referenceSize};
}

ScreenRect UiElement::laidOutRect() const {
    const Vector3 p = transform().position();
    return {Vector2{p.x, p.y} - m_pivot * m_size, m_size};
}

void UiElement::applyLayout(const ScreenRect& rect, int stamp) {
    // Records a hand-placed position before the move below overwrites it; later layouts would
    // otherwise start from the moved place.
    if (!m_hasReference) {
        m_referencePosition = Vector2{transform().position()};
        m_hasReference = true;
    }
    Transform& t = transform();
    const Vector2 at = rect.min + m_pivot * rect.size;
    t.setPosition({at.x, at.y, t.position().z});
    m_size = rect.size;
    m_layoutStamp = stamp;
}

std::array<Vector2, 4> UiElement::screenCorners() const {
    const Vector2 lo = -m_pivot * m_size;
    const Vector2 hi = lo + m_size;
    const Transform& t = transform();
    auto at = [&](float x, float y) {
        const Vector3 p = t.transformPoint({x, y, 0});
        return Vector2{p.x, p.y};
    };
    return {at(lo.x, lo.y), at(lo.x, hi.y), at(hi.x, hi.y), at(hi.x, lo.y)};
}

Vector2 UiElement::screenCenter() const {
    // Pivot (0, 0) and size (100, 40) give (50, 20) from the pivot.
    const Vector2 mid = (Vector2{0.5f, 0.5f} - m_pivot) * m_size;
    const Vector3 p = transform().transformPoint({mid.x, mid.y, 0});
    return {p.x, p.y};
}

Vector2 UiElement::normalizedPoint(const Vector2& screenPoint) const {
    const Transform& t = transform();
    const Vector3 local = t.inverseTransformPoint({screenPoint.x, screenPoint.y, t.position().z});
    const Vector2 fromCorner = Vector2{local.x, local.y} + m_pivot * m_size;
    // A side of zero length gives -1, which `contains` counts as outside.
    return {m_size.x != 0 ? fromCorner.x / m_size.x : -1, m_size.y != 0 ? fromCorner.y / m_size.y : -1};
}

bool UiElement::contains(const Vector2& screenPoint) const {
    const Vector2 n = normalizedPoint(screenPoint);
    return n.x >= 0 && n.x <= 1 && n.y >= 0 && n.y <= 1;
}

}  // namespace br
