#pragma once

#include "art/MeshData.h"

namespace br {

/// A mesh's vertex and index buffers on the GPU, drawn with the mesh shader's layout.
class GpuMesh {
  public:
    explicit GpuMesh(const MeshData& mesh);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void draw() const;
    int indexCount() const { return m_count; }

  private:
    unsigned m_vao = 0, m_vbo = 0, m_ebo = 0;
    int m_count = 0;
};

}  // namespace br
