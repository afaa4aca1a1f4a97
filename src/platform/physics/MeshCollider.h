#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

namespace br {

/// A triangle mesh, for static geometry (roads, kerbs, buildings). On a rigid body the mesh's
/// convex hull is used instead, since moving concave meshes are neither stable nor cheap.
class MeshCollider : public Collider {
  public:
    /// Vertices in the object's local space (metres) and three indices per triangle.
    void setMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices);
    const std::vector<Vector3>& vertices() const { return m_vertices; }
    const std::vector<uint32_t>& indices() const { return m_indices; }
    ColliderShape shape() const override;

  private:
    std::vector<Vector3> m_vertices;
    std::vector<uint32_t> m_indices;
};

}  // namespace br
