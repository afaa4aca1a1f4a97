/*
 * Checks br::Random in two ways: exact outputs for fixed seeds, and bounds and evenness of the
 * ranges drawn from them. The generators here are seeded with constants, so the statistical tests
 * draw the same numbers on each run and their limits cannot fail by chance.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <map>
#include <vector>

namespace br {
namespace {

// Advances the generator it is given, so a second call continues the sequence instead of repeating
// it.
std::vector<uint64_t> firstOutputs(Random& random, int count) {
    std::vector<uint64_t> out;
    for (int i = 0; i < count; ++i)
        out.push_back(random.next());
    return out;
}

// Reference outputs of xoshiro256** with its state filled by splitmix64 from the seed, computed
// independently of this code. A change here breaks every recorded seed of a bug report.
TEST(Random, SequenceForASeedIsFixed) {
    struct Case {
        uint64_t seed;
        std::vector<uint64_t> expected;
    };
    const Case cases[] = {
        {0, {0x99ec5f36cb75f2b4ull, 0xbf6e1f784956452aull, 0x1a5f849d4933e6e0ull, 0x6aa594f1262d2d2cull}},
        {20240607,
         {0x63d0dd2b6dd41cc6ull, 0xc9df3a3311d1e5f0ull, 0x3fedb4c2d00e7bf2ull, 0x1c5e1bb12222cc51ull}},
    };
    for (const Case& c : cases) {
        Random random(c.seed);
        EXPECT_EQ(firstOutputs(random, 4), c.expected) << "seed " << c.seed;
    }
}

TEST(Random, ReseedRestartsTheSequenceAndSeedsDiffer) {
    Random a(42);
    const std::vector<uint64_t> first = firstOutputs(a, 16);
    // The generator has already moved 16 outputs on; equality below shows that reseeding discards
    // that state entirely.
    a.reseed(42);
    EXPECT_EQ(firstOutputs(a, 16), first);

    Random b(43);
    EXPECT_NE(firstOutputs(b, 16), first);
}

TEST(Random, IntRangeStaysWithinBounds) {
    struct Case {
        int min;
        int max;
    };
    // The interval is half open: {0, 1} can give only 0. INT_MIN..INT_MAX is wider than an int can
    // count, and the cases at either end of the type catch an offset that overflows.
    const Case cases[] = {
        {0, 1},  {-3, 3}, {10, 13}, {INT_MIN, INT_MAX}, {INT_MIN, INT_MIN + 2}, {INT_MAX - 2, INT_MAX},
        {-1, 0},
    };
    Random random(7);
    for (const Case& c : cases) {
        for (int i = 0; i < 2000; ++i) {
            const int v = random.range(c.min, c.max);
            ASSERT_GE(v, c.min) << c.min << ".." << c.max;
            ASSERT_LT(v, c.max) << c.min << ".." << c.max;
        }
    }
}

TEST(Random, IntRangeWithEmptyIntervalReturnsMin) {
    struct Case {
        int min;
        int max;
    };
    // Equal and reversed bounds both count as empty, even when max - min would overflow an int.
    const Case cases[] = {{5, 5}, {7, 3}, {INT_MAX, INT_MIN}, {0, -1}};
    Random random(1);
    for (const Case& c : cases)
        EXPECT_EQ(random.range(c.min, c.max), c.min) << c.min << ".." << c.max;
}

TEST(Random, IntRangeHitsEveryValueEvenly) {
    // The mission-fail reward draws from 100..149; every value must come up about equally often.
    Random random(99);
    std::map<int, int> hits;
    const int draws = 50 * 400;
    for (int i = 0; i < draws; ++i)
        ++hits[random.range(100, 150)];
    // With the bounds already tested elsewhere, 50 distinct values mean that none of 100..149 was
    // missed.
    ASSERT_EQ(hits.size(), 50u);
    for (const auto& [value, count] : hits) {
        // 20000 draws over 50 values average 400 each; the limits allow a quarter either way.
        EXPECT_GT(count, 300) << value;
        EXPECT_LT(count, 500) << value;
    }
}

TEST(Random, FloatRangeStaysWithinBothBounds) {
    struct Case {
        float a;
        float b;
    };
    // Unlike the int form, reversed bounds are a valid range here, and the upper bound may be
    // returned. The width of -FLT_MAX..FLT_MAX overflows a float, which would show up as an
    // infinite or NaN result.
    const Case cases[] = {
        {0.0f, 1.0f}, {-5.0f, 5.0f}, {0.1f, 0.3f}, {3.0f, 1.0f}, {-FLT_MAX, FLT_MAX}, {1e-30f, 2e-30f},
    };
    Random random(3);
    for (const Case& c : cases) {
        const float lo = std::min(c.a, c.b);
        const float hi = std::max(c.a, c.b);
        for (int i = 0; i < 2000; ++i) {
            const float v = random.range(c.a, c.b);
            ASSERT_GE(v, lo) << c.a << ".." << c.b;
            ASSERT_LE(v, hi) << c.a << ".." << c.b;
        }
    }
    EXPECT_EQ(random.range(2.5f, 2.5f), 2.5f);
}

TEST(Random, ValueCoversZeroToOneEvenly) {
    Random random(11);
    int buckets[10] = {};
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        const float v = random.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        // value() may return exactly 1, which would give index 10, one past the array; it is
        // counted in the last bucket.
        ++buckets[std::min(9, static_cast<int>(v * 10.0f))];
    }
    // 20000 draws over 10 buckets average 2000, so the limits are 10 percent either way.
    for (int count : buckets) {
        EXPECT_GT(count, 1800);
        EXPECT_LT(count, 2200);
    }
}

}  // namespace
}  // namespace br
