#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace br {

/// One corner of a particle quad.
struct ParticleVertex {
    Vector3 position;
    uint8_t color[4];
    /// 0..1 across the quad for soft dots; y below 0 for hard-edged quads.
    Vector2 uv;
};

/// The particles of one effect, worked out from time alone (no per-particle state), so a
/// paused game freezes them and a run looks the same each time.
///
/// Weather ("rain", "snow", "sand", "dust") fills a box around the viewer wherever the effect's
/// object is, anchored to the world so moving through it reads as moving. Bursts ("checkpoint",
/// "sparkle", "confetti") come out of the effect's object over its run.
class ParticleField {
  public:
    /// Whether the kind is weather (drawn around the viewer and thickening the air).
    static bool isWeather(std::string_view kind);

    struct View {
        Vector3 cameraPosition;
        Vector3 cameraRight;
        Vector3 cameraUp;
    };

    /// Appends the quads (6 vertices each) of the effect at `seconds` into its run.
    static void build(std::string_view kind, const Vector3& emitter, float seconds, float duration,
                      const View& view, uint32_t seed, std::vector<ParticleVertex>& out);
};

}  // namespace br
