#include <gtest/gtest.h>

#include "content/LevelData.h"

namespace br {
namespace {

// A straight 100 m road along +Z, 9 m wide (kerbs at x = -4.5 and x = 4.5).
Road straightRoad() {
    return Road{9, {{0, 0, 0}, {0, 0, 100}}};
}

TEST(LevelGeometry, DistanceAndLengthFollowTheCentreLine) {
    const Road bend{9, {{0, 0, 0}, {0, 0, 30}, {40, 0, 30}}};
    EXPECT_FLOAT_EQ(roadLength(bend), 70);
    EXPECT_FLOAT_EQ(distanceToRoad(bend, {3, 5, 10}), 3);   // height is ignored
    EXPECT_FLOAT_EQ(distanceToRoad(bend, {20, 0, 34}), 4);  // nearest is the second leg
    EXPECT_FLOAT_EQ(distanceToRoad(bend, {0, 0, -5}), 5);   // beyond the first point
    EXPECT_FLOAT_EQ(distanceToRoad(bend, {43, 0, 34}), 5);  // beyond the last point, diagonally
}

TEST(LevelGeometry, BoxTouchesRoadOnlyWhenItsFootprintReachesTheTarmac) {
    const struct {
        const char* name;
        Box box;
        bool touches;
    } cases[] = {
        {"straddles the road", {{0, 0, 50}, {20, 2, 4}, 0}, true},
        {"inside one lane", {{2, 0, 50}, {2, 2, 2}, 0}, true},
        {"one metre beyond the kerb", {{10.5, 0, 50}, {10, 2, 40}, 0}, false},
        {"edge just over the kerb", {{9.4, 0, 50}, {10, 2, 40}, 0}, true},
        {"past the road's end", {{0, 0, 110}, {20, 2, 10}, 0}, false},
        // A 10 x 10 box centred 11 m out: axis-aligned it stays 1.5 m off the kerb, turned 45 degrees
        // its corner reaches 11 - 7.07 = 3.9 m from the centre line, inside the road.
        {"unturned box beside the road", {{11, 0, 50}, {10, 2, 10}, 0}, false},
        {"turned box pokes a corner in", {{11, 0, 50}, {10, 2, 10}, 45}, true},
        // Long and thin, turned to lie along the road beside it, versus across it.
        {"thin box along the road", {{8, 0, 50}, {2, 2, 60}, 0}, false},
        {"thin box turned across the road", {{8, 0, 50}, {2, 2, 60}, 90}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(boxTouchesRoad(straightRoad(), c.box), c.touches) << c.name;
}

TEST(LevelGeometry, RulesFollowTheLevelNumber) {
    for (int number = 1; number <= kLevelCount; ++number) {
        const LevelRules rules = levelRules(number);
        const bool truck = number == 4 || number == 10;
        EXPECT_EQ(rules.kind == LevelKind::AnimalTruck, truck) << number;
        EXPECT_EQ(rules.desertProps, number == 1 || number == 3 || number == 5 || number == 7) << number;
        EXPECT_EQ(rules.sandstorm, number == 6) << number;
        EXPECT_EQ(rules.triggeredCutScene, number == 6 || number == 7 || number == 9) << number;
    }
}

}  // namespace
}  // namespace br
