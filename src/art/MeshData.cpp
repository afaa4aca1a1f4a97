/*
 * Measures a mesh's extent; updateBounds must run first, since boundingRadius takes its centre
 * from the stored bounds.
 */
#include "art/MeshData.h"

#include <algorithm>

namespace br {

void MeshData::updateBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = Vector3{0, 0, 0};
        return;
    }
    // Starting from a real vertex keeps the origin out of the bounds of a mesh that lies away from
    // it.
    boundsMin = boundsMax = vertices.front().position;
    for (const MeshVertex& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
}

float MeshData::boundingRadius() const {
    const Vector3 c = boundsCenter();
    float r = 0;
    for (const MeshVertex& v : vertices)
        r = std::max(r, glm::length(v.position - c));
    return r;
}

}  // namespace br
