/*
 * Keeps a capsule's dimensions in range and builds its collider shape from them.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace br {

void CapsuleCollider::setRadius(float radius) {
    m_radius = std::fabs(radius);
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    m_height = std::fabs(height);
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    m_direction = std::clamp(axis, 0, 2);
    shapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.type = ShapeType::Capsule;
    s.radius = m_radius;
    // The shape is never shorter than its two caps: radius 1 with height 1 gives height 2, a
    // sphere.
    s.height = std::max(m_height, 2 * m_radius);
    s.axis = m_direction;
    return s;
}

}  // namespace br
