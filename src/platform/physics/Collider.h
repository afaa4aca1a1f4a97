#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/ColliderShape.h"

namespace br {

class PhysicsWorld;
class Rigidbody;

/// A collision volume on a scene object. It follows its object's transform. A collider on the
/// object of a Rigidbody, or on a child of it (with no nearer Rigidbody between), is part of that
/// body; any other collider is static geometry that moves only when its object is moved.
/// A trigger reports overlaps (entered, stayed, left) and never pushes anything.
/// Switching the collider or its object off removes it from the world.
class Collider : public Component {
  public:
    ~Collider() override;

    /// True for a trigger volume (overlap events, no contact response).
    bool isTrigger() const { return m_isTrigger; }
    void setTrigger(bool trigger);
    /// Offset of the shape's centre in the object's local space, metres (scaled with the object).
    Vector3 center() const { return m_center; }
    void setCenter(const Vector3& center);

    /// The rigid body this collider belongs to, or nullptr for static geometry.
    Rigidbody* attachedRigidbody() const;
    /// The shape in local space; subclasses describe themselves.
    virtual ColliderShape shape() const = 0;

    void onSwitchOn() override;
    void onSwitchOff() override;

  protected:
    /// Subclasses call this after a shape field changed, so the world rebuilds the shape.
    void shapeChanged();

  private:
    friend class PhysicsWorld;
    PhysicsWorld* m_world = nullptr;
    uint32_t m_id = 0;
    bool m_isTrigger = false;
    Vector3 m_center{0, 0, 0};
};

}  // namespace br
