#pragma once

#include <cstdint>

namespace br {

/// Seeded pseudo-random generator (xoshiro256**, state filled by splitmix64).
/// The same seed gives the same sequence on every platform and compiler, because no
/// standard-library engine or distribution is involved.
class Random {
  public:
    /// Starts the sequence for `seed`; any value, zero included, is a valid seed.
    explicit Random(uint64_t seed);

    /// Restarts the sequence as if freshly constructed with `seed`.
    void reseed(uint64_t seed);

    /// Next raw 64-bit output.
    uint64_t next();

    /// Uniform integer in [minInclusive, maxExclusive); returns minInclusive when maxExclusive <=
    /// minInclusive.
    int range(int minInclusive, int maxExclusive);

    /// Uniform float between the two bounds, both included (bounds may come in either order).
    float range(float minInclusive, float maxInclusive);

    /// Uniform float in [0, 1], both ends included.
    float value();

  private:
    uint64_t m_state[4];
};

}  // namespace br
