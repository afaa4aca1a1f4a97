#pragma once

#include "platform/core/Math.h"

namespace br {

class Collider;
class Rigidbody;

/// The nearest hit of a ray cast; pointers are valid until the next structural change.
struct RaycastHit {
    /// World point hit, metres.
    Vector3 point{0, 0, 0};
    /// Unit surface normal at the hit.
    Vector3 normal{0, 1, 0};
    /// Metres from the ray's origin.
    float distance = 0;
    Collider* collider = nullptr;
    /// The hit collider's rigid body, or nullptr for static geometry.
    Rigidbody* rigidbody = nullptr;
};

}  // namespace br
