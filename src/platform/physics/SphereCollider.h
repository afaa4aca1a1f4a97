#pragma once

#include "platform/physics/Collider.h"

namespace br {

/// A sphere centred on `center`.
class SphereCollider : public Collider {
  public:
    /// Radius, metres (scaled by the object's largest scale axis).
    float radius() const { return m_radius; }
    void setRadius(float radius);
    ColliderShape shape() const override;

  private:
    float m_radius = 0.5f;
};

}  // namespace br
