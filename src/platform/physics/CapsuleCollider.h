#pragma once

#include "platform/physics/Collider.h"

namespace br {

/// A capsule (a cylinder with hemispherical caps) along one local axis, centred on `center`.
class CapsuleCollider : public Collider {
  public:
    /// Radius of the caps and the cylinder, metres.
    float radius() const { return m_radius; }
    void setRadius(float radius);
    /// Full height including both caps, metres; never less than twice the radius.
    float height() const { return m_height; }
    void setHeight(float height);
    /// Long axis: 0 = x, 1 = y (usual for figures), 2 = z.
    int direction() const { return m_direction; }
    void setDirection(int axis);
    ColliderShape shape() const override;

  private:
    float m_radius = 0.5f;
    float m_height = 2.0f;
    int m_direction = 1;
};

}  // namespace br
