#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/CpuClock.h"
#include "support/ViewSurvey.h"

namespace br::bench {
namespace {

std::vector<ViewCost> costsOf(const std::vector<double>& ms) {
    std::vector<ViewCost> out;
    for (double m : ms)
        out.push_back({m, m / 10});
    return out;
}

TEST(ViewSurvey, CostliestStretchIsTheDearestRunOfViews) {
    struct Case {
        const char* what;
        std::vector<double> ms;
        size_t length;
        size_t first;
        double total;
    };
    const Case cases[] = {
        {"a sustained stretch beats one dear view", {1, 10, 1, 1, 5, 5, 5, 1}, 3, 4, 15},
        {"the road's last views count", {1, 1, 1, 2, 3}, 2, 3, 5},
        {"a road shorter than the path is all of it", {2, 3}, 5, 0, 5},
        {"equal stretches keep the nearest", {3, 3, 3}, 1, 0, 3},
        {"a path of no views is taken as one", {1, 4, 2}, 0, 1, 4},
        {"no views, no stretch", {}, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Stretch s = costliestStretch(costsOf(c.ms), c.length);
        EXPECT_EQ(s.first, c.first);
        EXPECT_DOUBLE_EQ(s.cpuMs, c.total);
        // The fragments are those of the same views, not of another stretch.
        EXPECT_NEAR(s.fragmentsPerPixel, c.total / 10, 1e-9);
    }
}

TEST(ViewSurvey, RankingPutsTheCostliestFirstAndKeepsLevelOrderOnTies) {
    std::vector<PlaceCost> places = {
        {1, 0, {5, 1}}, {2, 10, {9, 1}}, {3, 20, {5, 2}}, {9, 30, {12, 1}}, {4, 0, {5, 3}},
    };
    rankByCost(places);
    std::vector<int> order;
    for (const PlaceCost& p : places)
        order.push_back(p.level);
    EXPECT_EQ(order, (std::vector<int>{9, 2, 1, 3, 4}));
    // The printed list follows the ranking, a line per place.
    const std::string text = describe(places);
    EXPECT_LT(text.find("level  9"), text.find("level  2"));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);
}

TEST(ViewSurvey, PassesAreTheFrameOverTheBarePassAndNoneWithoutIt) {
    EXPECT_DOUBLE_EQ(fullScreenPasses(93, 31), 3);
    EXPECT_DOUBLE_EQ(fullScreenPasses(93, 0), 0);
}

}  // namespace
}  // namespace br::bench
