#pragma once

#include <cstddef>
#include <vector>

namespace br::DrawOrder {

/// What decides whether two copies can be drawn in one call: the same mesh, texture and uv
/// mapping; and how far the copy is from the camera (metres).
struct Key {
    const void* mesh = nullptr;
    const void* texture = nullptr;
    bool worldUv = false;
    float distance = 0;
};

/// The distance band a copy at `distance` metres falls in (0 nearest). Copies of one mesh in
/// different bands go in different calls, so a row of trees does not draw its far end before
/// the near houses that hide it.
int band(float distance);

/// Groups `keys`, sorted near to far, into batches: `batchOf[i]` is the batch of key i, the
/// batches numbered in the order of their nearest copy, so nearer bands draw first. With
/// `keepOrder` (translucent copies, drawn far to near) only neighbours join. Returns the number
/// of batches.
size_t group(const std::vector<Key>& keys, bool keepOrder, std::vector<size_t>& batchOf);

/// Whether a part of bounding radius `radius` whose centre is `distance` metres from the camera
/// lies wholly beyond the draw distance (metres).
inline bool beyondDrawDistance(float distance, float radius, float drawDistance) {
    return distance - radius > drawDistance;
}

}  // namespace br::DrawOrder
