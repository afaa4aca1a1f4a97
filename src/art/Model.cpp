/*
 * Adds parts to a model and measures the whole by walking them, keeping no cached totals, so
 * results follow later mesh changes.
 */
#include "art/Model.h"

#include <limits>

namespace br {

// The returned reference points into the vector, so finish with it before adding another part,
// which may move them all.
ModelPart& Model::addPart(PartRole role, Vector3 pivot, Vector3 axis) {
    ModelPart& p = parts.emplace_back();
    p.role = role;
    p.pivot = pivot;
    p.axis = axis;
    return p;
}

size_t Model::triangleCount() const {
    size_t n = 0;
    for (const ModelPart& p : parts)
        n += p.mesh.indices.size() / 3;
    return n;
}

Vector3 Model::boundsMin() const {
    Vector3 lo{std::numeric_limits<float>::max()};
    for (const ModelPart& p : parts)
        if (!p.mesh.empty()) lo = glm::min(lo, p.mesh.boundsMin);
    return parts.empty() ? Vector3{0} : lo;
}

Vector3 Model::boundsMax() const {
    Vector3 hi{-std::numeric_limits<float>::max()};
    for (const ModelPart& p : parts)
        if (!p.mesh.empty()) hi = glm::max(hi, p.mesh.boundsMax);
    return parts.empty() ? Vector3{0} : hi;
}

}  // namespace br
