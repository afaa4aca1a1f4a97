#include "backends/gl/DrawOrder.h"

#include <array>

namespace br::DrawOrder {

namespace {

// Band edges in metres: the street round the bus, and everything beyond it. Each band more
// costs a draw call per mesh, which on a software GPU outweighs the hidden pixels it saves.
constexpr std::array<float, 1> kBandEdges{40.0f};

bool same(const Key& a, const Key& b) {
    return a.mesh == b.mesh && a.texture == b.texture && a.worldUv == b.worldUv;
}

}  // namespace

int band(float distance) {
    int b = 0;
    for (float edge : kBandEdges)
        if (distance >= edge) ++b;
    return b;
}

size_t group(const std::vector<Key>& keys, bool keepOrder, std::vector<size_t>& batchOf) {
    batchOf.resize(keys.size());
    // The first key of each batch, and where the batches of the current band begin.
    std::vector<size_t> leaders;
    size_t bandStart = 0;
    int currentBand = -1;
    for (size_t i = 0; i < keys.size(); ++i) {
        const Key& key = keys[i];
        size_t b = leaders.size();
        if (keepOrder) {
            if (!leaders.empty() && same(keys[leaders.back()], key)) b = leaders.size() - 1;
        } else {
            // Sorted near to far, the bands come one after the other.
            if (const int kb = band(key.distance); kb != currentBand) {
                currentBand = kb;
                bandStart = leaders.size();
            }
            for (size_t k = bandStart; k < leaders.size(); ++k)
                if (same(keys[leaders[k]], key)) {
                    b = k;
                    break;
                }
        }
        if (b == leaders.size()) leaders.push_back(i);
        batchOf[i] = b;
    }
    return leaders.size();
}

}  // namespace br::DrawOrder
