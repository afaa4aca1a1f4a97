#include "platform/core/Random.h"

#include <algorithm>

namespace br {
namespace {

uint64_t splitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

Random::Random(uint64_t seed) {
    reseed(seed);
}

void Random::reseed(uint64_t seed) {
    // splitmix64 never yields four zero words in a row, so the xoshiro state is never all zero.
    for (uint64_t& word : m_state)
        word = splitMix64(seed);
}

uint64_t Random::next() {
    const uint64_t result = rotl(m_state[1] * 5, 7) * 9;
    const uint64_t t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = rotl(m_state[3], 45);
    return result;
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Drop the lowest (2^64 mod span) outputs so every remainder is equally likely.
    const uint64_t threshold = (0 - span) % span;
    uint64_t x = next();
    while (x < threshold)
        x = next();
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(x % span));
}

float Random::range(float minInclusive, float maxInclusive) {
    const double t = value();
    // In double so wide bounds (e.g. -FLT_MAX..FLT_MAX) do not overflow.
    const double v = static_cast<double>(minInclusive) +
                     (static_cast<double>(maxInclusive) - static_cast<double>(minInclusive)) * t;
    const float lo = std::min(minInclusive, maxInclusive);
    const float hi = std::max(minInclusive, maxInclusive);
    return std::clamp(static_cast<float>(v), lo, hi);
}

float Random::value() {
    // The top 24 bits, a float's precision; dividing by 2^24 - 1 rather than 2^24 makes 1 reachable.
    constexpr double kMax = static_cast<double>((1u << 24) - 1);
    return static_cast<float>(static_cast<double>(next() >> 40) / kMax);
}

}  // namespace br
