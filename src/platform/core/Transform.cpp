/*
 * Works out world position, rotation and scale by recursing through the parents, and converts
 * world values back to local ones when they are set. Only local values are stored, so moving a
 * parent carries its children along, and a world read walks up to the root. Points pass through
 * the full matrices, scale included, while rotations combine quaternions alone.
 */
#include "platform/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/SceneObject.h"

namespace br {

Transform* Transform::parent() const {
    SceneObject* p = m_owner.parent();
    return p ? &p->transform() : nullptr;
}

Matrix4 Transform::localToWorldMatrix() const {
    // Applied right to left: scale 2 at position (1, 0, 0) takes the local point (1, 0, 0) to (3,
    // 0, 0).
    Matrix4 local = glm::translate(Matrix4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                    glm::scale(Matrix4(1.0f), m_localScale);
    const Transform* p = parent();
    return p ? p->localToWorldMatrix() * local : local;
}

Matrix4 Transform::worldToLocalMatrix() const {
    // Needs non-zero scales all the way up, as a zero one leaves no inverse.
    return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(m_localPosition) : m_localPosition;
}

void Transform::setPosition(const Vector3& pos) {
    const Transform* p = parent();
    m_localPosition = p ? p->inverseTransformPoint(pos) : pos;
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? glm::normalize(p->rotation() * m_localRotation) : m_localRotation;
}

void Transform::setRotation(const Quaternion& q) {
    const Transform* p = parent();
    // Cancels the parent's rotation, so that rotation() multiplies back to `q`.
    m_localRotation = glm::normalize(p ? glm::inverse(p->rotation()) * q : q);
}

void Transform::setPositionAndRotation(const Vector3& p, const Quaternion& q) {
    setPosition(p);
    setRotation(q);
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * m_localScale : m_localScale;
}

Vector3 Transform::transformPoint(const Vector3& local) const {
    return Vector3(localToWorldMatrix() * Vector4(local, 1.0f));
}

Vector3 Transform::inverseTransformPoint(const Vector3& world) const {
    return Vector3(worldToLocalMatrix() * Vector4(world, 1.0f));
}

void Transform::translate(const Vector3& delta, Space space) {
    // transformDirection() leaves out scale, so a Self step of 1 covers one metre at any scale.
    setPosition(position() + (space == Space::Self ? transformDirection(delta) : delta));
}

void Transform::rotate(const Vector3& eulerDeg, Space space) {
    Quaternion q = Quat::euler(eulerDeg);
    // Multiplying on the right turns about the object's own axes, on the left about world axes.
    if (space == Space::Self)
        m_localRotation = glm::normalize(m_localRotation * q);
    else
        setRotation(q * rotation());
}

void Transform::rotate(const Vector3& axis, float deg, Space space) {
    Quaternion q = Quat::angleAxis(deg, axis);
    if (space == Space::Self)
        m_localRotation = glm::normalize(m_localRotation * q);
    else
        setRotation(q * rotation());
}

void Transform::rotateAround(const Vector3& point, const Vector3& axis, float deg) {
    Quaternion q = Quat::angleAxis(deg, axis);
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 dir = target - position();
    // Too close to give a direction, so the rotation stays as it was.
    if (glm::length(dir) < 1e-6f) return;
    setRotation(Quat::lookRotation(dir, worldUp));
}

}  // namespace br
