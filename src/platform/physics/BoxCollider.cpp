/*
 * Turns a box's edge lengths into a collider shape.
 */
#include "platform/physics/BoxCollider.h"

namespace br {

void BoxCollider::setSize(const Vector3& size) {
    // A length of -2 is kept as 2.
    m_size = glm::abs(size);
    shapeChanged();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.type = ShapeType::Box;
    s.size = m_size;
    return s;
}

}  // namespace br
