/*
 * Puts a mesh into static GPU buffers once, then draws many copies of it per call. The constructor
 * records the per-vertex attributes 0 to 3 in a vertex array; drawInstanced() adds the per-copy
 * attributes 4 to 13, read from a buffer the caller owns and must have filled beforehand.
 */
#include "backends/gl/GpuMesh.h"

#include "backends/gl/GlApi.h"

#include <cstddef>

namespace br {

// The mesh shader reads these attributes from tightly packed floats.
static_assert(sizeof(MeshInstance) == (16 + 9 + 4 + 4 + 3) * sizeof(float));
// 25 floats put color at byte 100 of a 144-byte record.
static_assert(offsetof(MeshInstance, color) == (16 + 9) * sizeof(float));

GpuMesh::GpuMesh(const MeshData& mesh) : m_count(static_cast<int>(mesh.indices.size())) {
    glGenVertexArrays(1, &m_vao);
    glBindVertexArray(m_vao);
    glGenBuffers(1, &m_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m_ebo);
    // The vertex array remembers this binding, so drawInstanced() gets the indices by binding
    // m_vao alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    // Normalized: a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    if (m_vbo) glDeleteBuffers(1, &m_vbo);
    if (m_ebo) glDeleteBuffers(1, &m_ebo);
    if (m_vao) glDeleteVertexArrays(1, &m_vao);
}

// The pointers are set again on each call because firstByte selects the batch: one starting at
// record 10 has firstByte 1440 and its first color at byte 1540.
void GpuMesh::drawInstanced(unsigned instanceBuffer, size_t firstByte, int count) {
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    constexpr GLsizei stride = sizeof(MeshInstance);
    auto at = [&](size_t member) { return reinterpret_cast<void*>(firstByte + member); };
    // A matrix attribute takes one location per column: model fills 4 to 7, normal 8 to 10.
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(MeshInstance, model) + i * sizeof(Vector4)));
    for (GLuint i = 0; i < 3; ++i)
        glVertexAttribPointer(8 + i, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(MeshInstance, normal) + i * sizeof(Vector3)));
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, color)));
    glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, texTransform)));
    glVertexAttribPointer(13, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, emission)));
    // Enabled flags and divisors stay in the vertex array, so once is enough. Divisor 1 steps to
    // the next record per copy, not per vertex.
    if (!m_instanceAttributes) {
        for (GLuint a = 4; a <= 13; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        m_instanceAttributes = true;
    }
    glDrawElementsInstanced(GL_TRIANGLES, m_count, GL_UNSIGNED_INT, nullptr, count);
}

}  // namespace br
