#include "art/StreetModels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/MeshLibrary.h"

namespace br {
namespace {

// Stretched to a size, a flat model keeps its height and a solid one stands on the ground at it:
// a marking with any thickness would be drawn a metre tall once stretched along the road.
TEST(StreetModels, FlatPiecesAreFlatAndTheRestStandOnTheGroundAtABudget) {
    struct Case {
        std::string name;
        bool flat;
        size_t triangleBudget;  // the street repeats them by the dozen
    };
    const std::vector<Case> cases{
        {"marking", true, 2},      {"zebra", true, 24},          {"verge", true, 2},
        {"kerb", false, 30},       {"car0", false, 400},         {"car2", false, 400},
        {"roadsign1", false, 80},  {"roadsign3", false, 120},    {"stopsign4", false, 300},
        {"stopsign0", false, 400}, {"crossingpost", false, 200},
    };
    MeshLibrary lib;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Model& m = lib.named(c.name);
        ASSERT_FALSE(m.parts.empty());
        EXPECT_GT(m.triangleCount(), 0u);
        EXPECT_LE(m.triangleCount(), c.triangleBudget);
        const float height = m.boundsMax().y - m.boundsMin().y;
        if (c.flat) {
            EXPECT_LT(height, 1e-3f);
            EXPECT_GT(m.boundsMin().y, 0.0f) << "over the road, not in it";
        } else {
            EXPECT_NEAR(m.boundsMin().y, 0, 1e-3f);
        }
    }
}

// A stop's sign shows its own number: no two numbers draw the same board.
TEST(StreetModels, EachStopNumberDrawsItsOwnSign) {
    std::vector<Model> signs;
    for (int n = 0; n <= 12; ++n)
        signs.push_back(StreetModels::stopSign(n));
    auto same = [](const Model& a, const Model& b) {
        const MeshData& x = a.parts[0].mesh;
        const MeshData& y = b.parts[0].mesh;
        if (x.vertices.size() != y.vertices.size()) return false;
        for (size_t i = 0; i < x.vertices.size(); ++i)
            if (x.vertices[i].position != y.vertices[i].position) return false;
        return true;
    };
    for (size_t i = 0; i < signs.size(); ++i)
        for (size_t j = i + 1; j < signs.size(); ++j)
            EXPECT_FALSE(same(signs[i], signs[j])) << i << " and " << j;
}

// The kerb's model reaches from the road's edge (x = 0) outwards to x = 1 and no further, so a
// builder stretching it to a street's width knows where each part lands.
TEST(StreetModels, TheKerbSpansItsUnitFromTheRoadsEdge) {
    const Model m = StreetModels::kerb();
    EXPECT_NEAR(m.boundsMin().x, 0, 1e-4f);
    EXPECT_NEAR(m.boundsMax().x, 1, 1e-4f);
    EXPECT_NEAR(m.boundsMax().y, 1, 1e-4f);
    EXPECT_NEAR(m.boundsMax().z - m.boundsMin().z, 1, 1e-4f);
}

}  // namespace
}  // namespace br
