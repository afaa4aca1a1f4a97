#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/gl/DrawOrder.h"

namespace br {
namespace {

// Stand-ins for meshes and textures: only their addresses matter.
const int kTree = 0, kHouse = 0, kBark = 0;

struct GroupCase {
    std::string name;
    std::vector<DrawOrder::Key> keys;  // sorted near to far
    bool keepOrder;
    std::vector<size_t> batchOf;
};

class DrawOrderGroups : public ::testing::TestWithParam<GroupCase> {};

TEST_P(DrawOrderGroups, CopiesJoinOnlyTheirBandAndNearBatchesComeFirst) {
    const GroupCase& c = GetParam();
    std::vector<size_t> batchOf;
    const size_t count = DrawOrder::group(c.keys, c.keepOrder, batchOf);
    EXPECT_EQ(batchOf, c.batchOf);
    EXPECT_EQ(count, c.batchOf.empty() ? 0 : *std::max_element(c.batchOf.begin(), c.batchOf.end()) + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawOrderGroups,
    ::testing::Values(
        // A row of trees from 5 m to 300 m with a house at 8 m: the near trees go with each
        // other, the far ones in a later call, after the house that hides them.
        GroupCase{"RowOfTreesSplitsByDistance",
                  {{&kTree, &kBark, false, 5},
                   {&kHouse, nullptr, false, 8},
                   {&kTree, &kBark, false, 12},
                   {&kTree, &kBark, false, 40},
                   {&kTree, &kBark, false, 45},
                   {&kHouse, nullptr, false, 90},
                   {&kTree, &kBark, false, 300}},
                  false,
                  {0, 1, 0, 2, 2, 3, 2}},
        // Within one band copies join whatever lies between them.
        GroupCase{"OneBandJoinsAcrossOthers",
                  {{&kTree, &kBark, false, 2}, {&kHouse, nullptr, false, 3}, {&kTree, &kBark, false, 4}},
                  false,
                  {0, 1, 0}},
        // Same mesh, another texture or uv mapping: another call.
        GroupCase{"TextureAndUvMappingSeparate",
                  {{&kTree, &kBark, false, 2}, {&kTree, nullptr, false, 3}, {&kTree, &kBark, true, 4}},
                  false,
                  {0, 1, 2}},
        // Translucent copies keep their far-to-near order: only neighbours join.
        GroupCase{"KeptOrderJoinsNeighboursOnly",
                  {{&kTree, &kBark, false, 300},
                   {&kTree, &kBark, false, 200},
                   {&kHouse, nullptr, false, 100},
                   {&kTree, &kBark, false, 5}},
                  true,
                  {0, 0, 1, 2}},
        GroupCase{"NothingToDraw", {}, false, {}}),
    [](const auto& info) { return info.param.name; });

TEST(DrawOrder, BandsGrowWithDistance) {
    int last = DrawOrder::band(0);
    EXPECT_EQ(last, 0);
    for (float d = 0; d < 1000; d += 1) {
        const int b = DrawOrder::band(d);
        EXPECT_GE(b, last) << d << " m";
        last = b;
    }
    EXPECT_GT(last, 0) << "far copies must be split from near ones";
}

TEST(DrawOrder, APartIsCulledOnlyWhenWhollyBeyondTheDrawDistance) {
    struct Case {
        float distance, radius, drawDistance;
        bool beyond;
    };
    for (const Case& c : {Case{100, 5, 260, false}, Case{270, 20, 260, false}, Case{300, 20, 260, true},
                          Case{161, 0.5f, 160, true}, Case{5000, 6000, 160, false}})
        EXPECT_EQ(DrawOrder::beyondDrawDistance(c.distance, c.radius, c.drawDistance), c.beyond)
            << c.distance << " m, radius " << c.radius << " m, draw distance " << c.drawDistance << " m";
}

}  // namespace
}  // namespace br
