#pragma once

#include <string>

#include "platform/core/Math.h"

namespace br {

class Collider;
class Rigidbody;
class SceneObject;

/// A physical contact that began in the last physics step, as seen from one side of the pair.
/// The pointers are valid for the duration of the callback only.
struct Contact {
    /// The collider of the other side.
    Collider* collider = nullptr;
    /// The other side's rigid body, or nullptr when the other collider is static.
    Rigidbody* rigidbody = nullptr;
    /// This side's collider.
    Collider* thisCollider = nullptr;
    /// World contact point, metres.
    Vector3 point{0, 0, 0};
    /// Unit normal at the contact, pointing from the other collider towards this one.
    Vector3 normal{0, 1, 0};
    /// Velocity of this side relative to the other at the contact point, metres per second.
    Vector3 relativeVelocity{0, 0, 0};

    /// The other collider's scene object.
    SceneObject& otherObject() const;
    /// The tag of the other collider's object.
    const std::string& otherTag() const;
};

}  // namespace br
