#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/BarePass.h"
#include "support/CpuClock.h"
#include "support/ViewSurvey.h"

namespace br::bench {
namespace {

// Views that paint `fragments` a pixel, their processor time and passes following from them.
std::vector<ViewCost> costsOf(const std::vector<double>& fragments) {
    std::vector<ViewCost> out;
    for (double f : fragments)
        out.push_back({f * 20, f / 10, f});
    return out;
}

TEST(ViewSurvey, CostliestStretchIsTheDearestRunOfViews) {
    struct Case {
        const char* what;
        std::vector<double> fragments;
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
        const Stretch s = costliestStretch(costsOf(c.fragments), c.length);
        EXPECT_EQ(s.first, c.first);
        EXPECT_DOUBLE_EQ(s.total.fragmentsPerPixel, c.total);
        // The time and passes are those of the same views, not of another stretch.
        EXPECT_NEAR(s.total.cpuMs, c.total * 20, 1e-9);
        EXPECT_NEAR(s.total.passes, c.total / 10, 1e-9);
    }
}

TEST(ViewSurvey, RankingPutsTheMostFragmentsFirstAndKeepsLevelOrderOnTies) {
    std::vector<PlaceCost> places = {
        // Level 9 paints the most though it took less time than level 2: time is not the key.
        {1, 0, {20, 0.5, 1.2}},  {2, 10, {60, 0.9, 1.6}}, {3, 20, {10, 0.5, 1.2}},
        {9, 30, {40, 1.2, 1.9}}, {4, 0, {20, 0.5, 1.2}},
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

TEST(ViewSurvey, PixelWorkCountsTheFramesFixedCostOnceAndEachFurtherLayerAtItsOwnCost) {
    BarePassFigures bare;
    bare.ok = true;
    bare.cpuMedianMs = 30;
    bare.cpuPerLayerMs = 25;
    EXPECT_DOUBLE_EQ(passesOfPixelWork(30, bare), 1);
    EXPECT_DOUBLE_EQ(passesOfPixelWork(80, bare), 3);
    bare.cpuPerLayerMs = 0;
    EXPECT_DOUBLE_EQ(passesOfPixelWork(80, bare), 0);
    bare = {};
    EXPECT_DOUBLE_EQ(passesOfPixelWork(80, bare), 0);
}

}  // namespace
}  // namespace br::bench
