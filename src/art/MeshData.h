#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace br {

/// One vertex of a generated mesh. `color.a` is the paint weight: 1 where the material colour
/// tints the surface (primitives, paintable parts), 0 where the mesh keeps its own colour
/// (windows, tyres, faces).
struct MeshVertex {
    Vector3 position{0, 0, 0};
    Vector3 normal{0, 1, 0};
    uint8_t color[4] = {255, 255, 255, 255};
    Vector2 uv{0, 0};
};

/// A triangle mesh made in code, in the object's local space (metres). Triangles wind so that
/// the cross product of (b - a) and (c - a) points out of the surface.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    /// Bounds of the vertices, local space.
    Vector3 boundsMin{0, 0, 0};
    Vector3 boundsMax{0, 0, 0};

    bool empty() const { return indices.empty(); }
    /// Recomputes the bounds from the vertices.
    void updateBounds();
    /// Radius of a sphere about the bounds' centre that holds every vertex.
    float boundingRadius() const;
    Vector3 boundsCenter() const { return (boundsMin + boundsMax) * 0.5f; }
};

}  // namespace br
