#pragma once

#include "platform/physics/Collider.h"

namespace br {

/// A box in its object's space, centred on `center`.
class BoxCollider : public Collider {
  public:
    /// Full edge lengths, metres (before the object's scale).
    Vector3 size() const { return m_size; }
    void setSize(const Vector3& size);
    ColliderShape shape() const override;

  private:
    Vector3 m_size{1, 1, 1};
};

}  // namespace br
