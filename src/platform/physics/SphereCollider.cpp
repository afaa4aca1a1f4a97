/*
 * Stores the radius as its absolute value, so -2 becomes 2, then reports the shape as changed.
 */
#include "platform/physics/SphereCollider.h"

#include <cmath>

namespace br {

void SphereCollider::setRadius(float radius) {
    m_radius = std::fabs(radius);
    shapeChanged();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.type = ShapeType::Sphere;
    s.radius = m_radius;
    return s;
}

}  // namespace br
