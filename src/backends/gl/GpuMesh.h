#pragma once

#include "art/MeshData.h"

namespace br {

/// What differs between copies of one mesh drawn together: placement, normal matrix, tint,
/// texture placement (scale xy, offset zw) and the light the surface gives off (added to its lit
/// colour). Laid out as the mesh shader reads it.
struct MeshInstance {
    Matrix4 model;
    glm::mat3 normal;
    Vector4 color;
    Vector4 texTransform;
    Vector3 emission;
};

/// A mesh's vertex and index buffers on the GPU, drawn with the mesh shader's layout.
class GpuMesh {
  public:
    explicit GpuMesh(const MeshData& mesh);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    /// Draws `count` copies, their MeshInstance records `firstByte` into `instanceBuffer`.
    void drawInstanced(unsigned instanceBuffer, size_t firstByte, int count);
    /// Forgets the buffers without deleting them: their GL context is gone, and with it they.
    void abandon() { m_vao = m_vbo = m_ebo = 0; }
    int indexCount() const { return m_count; }

  private:
    unsigned m_vao = 0, m_vbo = 0, m_ebo = 0;
    int m_count = 0;
    bool m_instanceAttributes = false;
};

}  // namespace br
