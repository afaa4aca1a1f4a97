#pragma once

#include "platform/core/Math.h"

namespace br {

class SceneObject;

enum class Space { World, Self };

/// Position, rotation and scale of a scene object, local to its parent.
/// World values compose through the parents. Y up, Z forward, X right; degrees.
class Transform {
  public:
    explicit Transform(SceneObject& owner) : m_owner(owner) {}

    SceneObject& object() const { return m_owner; }
    /// The parent's transform, or nullptr for a root object.
    Transform* parent() const;

    Vector3 localPosition() const { return m_localPosition; }
    void setLocalPosition(const Vector3& p) { m_localPosition = p; }
    Quaternion localRotation() const { return m_localRotation; }
    void setLocalRotation(const Quaternion& q) { m_localRotation = glm::normalize(q); }
    Vector3 localScale() const { return m_localScale; }
    void setLocalScale(const Vector3& s) { m_localScale = s; }
    Vector3 localEulerAngles() const { return Quat::eulerAngles(m_localRotation); }
    void setLocalEulerAngles(const Vector3& deg) { m_localRotation = Quat::euler(deg); }

    /// World position in metres.
    Vector3 position() const;
    void setPosition(const Vector3& p);
    Quaternion rotation() const;
    void setRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return Quat::eulerAngles(rotation()); }
    void setEulerAngles(const Vector3& deg) { setRotation(Quat::euler(deg)); }
    void setPositionAndRotation(const Vector3& p, const Quaternion& q);
    /// Accumulated scale of the parents and this object (ignores skew).
    Vector3 lossyScale() const;

    Vector3 right() const { return rotation() * Vec3::right; }
    Vector3 up() const { return rotation() * Vec3::up; }
    Vector3 forward() const { return rotation() * Vec3::forward; }

    Matrix4 localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;
    Vector3 transformPoint(const Vector3& local) const;
    Vector3 inverseTransformPoint(const Vector3& world) const;
    /// Rotates a direction from local to world (no scale).
    Vector3 transformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 inverseTransformDirection(const Vector3& world) const { return glm::inverse(rotation()) * world; }

    void translate(const Vector3& delta, Space space = Space::Self);
    /// Rotates by Euler angles in degrees, about local (Self) or world axes.
    void rotate(const Vector3& eulerDeg, Space space = Space::Self);
    void rotate(const Vector3& axis, float deg, Space space = Space::Self);
    /// Rotates about a world point and world axis by `deg` degrees (position and rotation).
    void rotateAround(const Vector3& point, const Vector3& axis, float deg);
    /// Turns forward to face the world point, keeping up as close to `worldUp` as possible.
    void lookAt(const Vector3& target, const Vector3& worldUp = Vec3::up);

  private:
    SceneObject& m_owner;
    Vector3 m_localPosition{0, 0, 0};
    Quaternion m_localRotation{1, 0, 0, 0};
    Vector3 m_localScale{1, 1, 1};
};

}  // namespace br
