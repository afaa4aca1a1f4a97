/*
 * Checks a triangle mesh before storing it, and gives the world pointers to the stored arrays
 * rather than copies.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/Log.h"

namespace br {

void MeshCollider::setMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices) {
    if (indices.size() % 3 != 0) {
        Log::warning(
            "PHYSICS: mesh collider indices are not a multiple of three; the last triangle is dropped");
        // Seven indices become six, so two whole triangles remain.
        indices.resize(indices.size() - indices.size() % 3);
    }
    for (uint32_t i : indices)
        if (i >= vertices.size()) {
            Log::error("PHYSICS: mesh collider index out of range; the mesh is left empty");
            // One bad index discards the whole mesh, and buildShape then makes an empty shape.
            vertices.clear();
            indices.clear();
            break;
        }
    m_vertices = std::move(vertices);
    m_indices = std::move(indices);
    shapeChanged();
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.type = ShapeType::Mesh;
    s.vertices = &m_vertices;
    s.indices = &m_indices;
    return s;
}

}  // namespace br
