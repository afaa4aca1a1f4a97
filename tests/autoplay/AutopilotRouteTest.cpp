#include <gtest/gtest.h>

#include <cmath>

#include "autoplay/AutopilotRoute.h"

using namespace br;

namespace {

// North 100 m, then east 100 m: one right-angle corner to the right.
const std::vector<Vector3> kCorner = {{0, 0, 0}, {0, 0, 100}, {100, 0, 100}};
// North, east, then back south: a hairpin whose two legs run 30 m apart.
const std::vector<Vector3> kHairpin = {{0, 0, 0}, {0, 0, 100}, {30, 0, 100}, {30, 0, 0}};

}  // namespace

TEST(AutopilotRoute, TheLaneKeepsItsDistanceFromEveryStretchOfTheCentreLine) {
    const AutopilotRoute lane(kCorner, 2.5f);
    ASSERT_EQ(lane.points().size(), 3u);
    // The lane lies to the right of the way of travel: +x going north, -z going east.
    EXPECT_NEAR(lane.points()[0].x, 2.5f, 1e-4f);
    EXPECT_NEAR(lane.points()[1].x, 2.5f, 1e-3f);
    EXPECT_NEAR(lane.points()[1].z, 97.5f, 1e-3f);
    EXPECT_NEAR(lane.points()[2].z, 97.5f, 1e-4f);
    EXPECT_NEAR(lane.length(), 97.5f + 97.5f, 1e-2f);

    const AutopilotRoute centre(kCorner, 0);
    for (float s = 0; s <= lane.length(); s += 7)
        EXPECT_NEAR(centre.locate(lane.pointAt(s)).distance, 2.5f, 1e-2f) << s;
}

TEST(AutopilotRoute, LocatesPointsAlongAndBesideTheRoute) {
    const AutopilotRoute route(kCorner, 0);
    struct Case {
        Vector3 point;
        float s, lateral;
    };
    for (Case c : {Case{{1, 0, 40}, 40, 1}, Case{{-3, 0, 10}, 10, -3}, Case{{50, 0, 98}, 150, 2},
                   Case{{50, 0, 104}, 150, -4}, Case{{0, 0, -20}, 0, 0}}) {
        const AutopilotRoute::Place at = route.locate(c.point);
        EXPECT_NEAR(at.s, c.s, 1e-3f) << c.point.x << "," << c.point.z;
        EXPECT_NEAR(at.lateral, c.lateral, 1e-3f) << c.point.x << "," << c.point.z;
    }
    EXPECT_NEAR(route.yawAt(50), 0, 1e-3f);
    EXPECT_NEAR(route.yawAt(150), 90, 1e-3f);
    EXPECT_NEAR(route.pointAt(150).x, 50, 1e-3f);
    EXPECT_NEAR(route.pointAt(1e6f).x, 100, 1e-3f);
}

TEST(AutopilotRoute, AWindowKeepsTheDriverOnHisOwnLegOfAHairpin) {
    const AutopilotRoute route(kHairpin, 0);
    // Nearer to the return leg than to the outward one, but the driver knows he is going out.
    const Vector3 nearReturn{20, 0, 50};
    EXPECT_NEAR(route.locate(nearReturn).s, 180, 1e-3f);
    const AutopilotRoute::Place out = route.locate(nearReturn, 30, 90);
    EXPECT_NEAR(out.s, 50, 1e-3f);
    EXPECT_NEAR(out.lateral, 20, 1e-3f);
}

TEST(AutopilotRoute, ListsItsCornersWithTheirTurn) {
    const AutopilotRoute route(kHairpin, 0);
    const auto all = route.bends(0, route.length());
    ASSERT_EQ(all.size(), 2u);
    EXPECT_NEAR(all[0].degrees, 90, 1e-3f);
    EXPECT_NEAR(all[0].s, 100, 1e-3f);
    EXPECT_NEAR(all[1].s, 130, 1e-3f);
    EXPECT_EQ(route.bends(0, 99).size(), 0u);
    EXPECT_EQ(route.bends(110, 200).size(), 1u);
}

TEST(AutopilotRoute, ARouteOfOnePlaceIsEmptyAndHarmless) {
    const AutopilotRoute route({{5, 0, 5}, {5, 0, 5}}, 2);
    EXPECT_TRUE(route.empty());
    EXPECT_EQ(route.length(), 0);
    EXPECT_EQ(route.locate({1, 0, 1}).s, 0);
    EXPECT_TRUE(route.bends(0, 10).empty());
}
