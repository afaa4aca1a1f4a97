#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace br {

enum class ShapeType { Box, Sphere, Capsule, Mesh };

/// A collider's shape in its object's local space, before the object's scale is applied.
/// The physics world builds the simulation's shape from it.
struct ColliderShape {
    ShapeType type = ShapeType::Box;
    /// Box: full edge lengths, metres.
    Vector3 size{1, 1, 1};
    /// Sphere and capsule radius, metres.
    float radius = 0.5f;
    /// Capsule: full height including both caps, metres.
    float height = 2.0f;
    /// Capsule: long axis, 0 = x, 1 = y, 2 = z.
    int axis = 1;
    /// Mesh: vertices in local space and triangle indices (three per triangle). Not owned.
    const std::vector<Vector3>* vertices = nullptr;
    const std::vector<uint32_t>* indices = nullptr;
};

}  // namespace br
