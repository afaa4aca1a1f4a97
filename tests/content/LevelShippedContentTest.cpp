#include <gtest/gtest.h>

#include <cmath>

#include "content/GameContent.h"
#include "content/LevelLoader.h"
#include "platform/core/Log.h"

namespace br {
namespace {

// Heading (yaw, degrees) of the road segment nearest to `point`.
float roadHeadingNear(const Road& road, const Vector3& point) {
    float best = 1e9f, heading = 0;
    for (std::size_t i = 1; i < road.points.size(); ++i) {
        const Road segment{road.width, {road.points[i - 1], road.points[i]}};
        const float d = distanceToRoad(segment, point);
        if (d >= best) continue;
        best = d;
        const Vector3 delta = road.points[i] - road.points[i - 1];
        heading = std::atan2(delta.x, delta.z) * Mathf::kRad2Deg;
    }
    return heading;
}

class LevelShippedContent : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        auto result = loadAllLevels(defaultAssetsDir());
        ASSERT_TRUE(result.ok()) << result.errorText();
        s_levels = result.value();
    }
    static std::vector<LevelData> s_levels;
};
std::vector<LevelData> LevelShippedContent::s_levels;

TEST_F(LevelShippedContent, EveryLevelLoadsAndFollowsItsNumbersRules) {
    ASSERT_EQ(s_levels.size(), static_cast<std::size_t>(kLevelCount));
    for (const LevelData& level : s_levels) {
        SCOPED_TRACE("level " + std::to_string(level.number));
        const LevelRules rules = levelRules(level.number);
        EXPECT_EQ(level.kind, rules.kind);
        EXPECT_EQ(level.desertProps, rules.desertProps);
        EXPECT_EQ(level.sandstorm, rules.sandstorm);
        EXPECT_GE(level.road.width, 8);
        EXPECT_LE(level.road.width, 10);
        if (level.kind == LevelKind::AnimalTruck) {
            ASSERT_TRUE(level.truck.has_value());
            ASSERT_TRUE(level.cutScene.has_value());
            EXPECT_FALSE(level.cutScene->trigger.has_value());
            continue;
        }
        EXPECT_GE(level.stops.size(), 1u);
        EXPECT_TRUE(level.finalStop.has_value());
        EXPECT_GT(level.passengers, 0);
        if (rules.triggeredCutScene) {
            ASSERT_TRUE(level.cutScene.has_value());
            EXPECT_TRUE(level.cutScene->trigger.has_value());
        }
    }
    EXPECT_TRUE(s_levels[5].cutScene->revealedCheckpoint.has_value());
    EXPECT_NE(s_levels[3].truck->start.position, s_levels[9].truck->start.position);
}

// A level the player cannot finish is a content fault: stops off the road, water across it, a gate
// that the vehicle never passes.
TEST_F(LevelShippedContent, EverythingToDriveThroughIsOnTheRoadAndWaterIsBesideIt) {
    for (const LevelData& level : s_levels) {
        SCOPED_TRACE("level " + std::to_string(level.number));
        const Road& road = level.road;
        const float half = road.width / 2;
        std::vector<ParkingZone> zones;
        for (const StopData& stop : level.stops)
            zones.push_back(stop.zone);
        if (level.finalStop) zones.push_back(*level.finalStop);
        for (const ParkingZone& zone : zones) {
            EXPECT_LE(distanceToRoad(road, zone.position), half);
            // The zone asks for the heading the route is driven in, not the opposite one.
            EXPECT_LT(std::abs(Mathf::deltaAngle(zone.yawDegrees, roadHeadingNear(road, zone.position))), 30);
        }
        for (const StopData& stop : level.stops)
            for (const Vector3& figure : stop.waitingPassengers)
                EXPECT_GT(distanceToRoad(road, figure), half);
        for (const CheckpointData& checkpoint : level.checkpoints)
            EXPECT_LE(distanceToRoad(road, checkpoint.zone.center), half);
        for (const Box& water : level.water)
            EXPECT_FALSE(boxTouchesRoad(road, water));
        if (level.kind == LevelKind::Bus) {
            EXPECT_LE(distanceToRoad(road, level.busStart.position), half);
            EXPECT_GT(distanceToRoad(road, level.characterStart.position), half);
        } else {
            EXPECT_LE(distanceToRoad(road, level.truck->start.position), half);
            EXPECT_LE(distanceToRoad(road, level.truck->pickUp.center), half);
            EXPECT_LE(distanceToRoad(road, level.truck->dropOff.center), half);
        }
        if (level.cutScene && level.cutScene->trigger) {
            EXPECT_LE(distanceToRoad(road, level.cutScene->trigger->center), half);
        }
    }
}

TEST_F(LevelShippedContent, PedestriansKeepToThePavement) {
    // A pedestrian stops and stands while the bus is close: one whose path crosses the road would
    // stand in the bus's way and be run over. Every point of every path keeps clear of the kerb.
    for (const LevelData& level : s_levels) {
        SCOPED_TRACE("level " + std::to_string(level.number));
        if (level.kind == LevelKind::Bus) {
            EXPECT_FALSE(level.pedestrians.empty()) << "every bus level has people walking";
        }
        for (std::size_t w = 0; w < level.pedestrians.size(); ++w) {
            const std::vector<Vector3>& path = level.pedestrians[w].points;
            for (std::size_t i = 1; i < path.size(); ++i)
                for (int step = 0; step <= 20; ++step) {
                    const Vector3 at =
                        path[i - 1] + (path[i] - path[i - 1]) * (static_cast<float>(step) / 20);
                    EXPECT_GE(distanceToRoad(level.road, at), level.road.width * 0.5f + 1)
                        << "pedestrian " << w + 1 << " at (" << at.x << ", " << at.z << ")";
                }
        }
    }
}

TEST_F(LevelShippedContent, FirstLevelIsAFullDesertRoute) {
    const LevelData& level = s_levels[0];
    EXPECT_GE(roadLength(level.road), 400);
    // It bends: some pair of consecutive segments turns by more than 30 degrees in total.
    float turned = 0;
    for (std::size_t i = 2; i < level.road.points.size(); ++i) {
        const Vector3 a = level.road.points[i - 1] - level.road.points[i - 2];
        const Vector3 b = level.road.points[i] - level.road.points[i - 1];
        turned += std::abs(Mathf::deltaAngle(std::atan2(a.x, a.z) * Mathf::kRad2Deg,
                                             std::atan2(b.x, b.z) * Mathf::kRad2Deg));
    }
    EXPECT_GT(turned, 90);
    EXPECT_GE(level.stops.size(), 2u);
    for (const StopData& stop : level.stops)
        EXPECT_GT(stop.passengersToPick, 0);
    EXPECT_GE(level.checkpoints.size(), 3u);
    EXPECT_FALSE(level.water.empty());
    EXPECT_FALSE(level.obstacles.empty());
    EXPECT_FALSE(level.pedestrians.empty());
    EXPECT_TRUE(level.weather.empty());
    EXPECT_TRUE(level.desertProps);
}

// One wobble out of the lane must not end a level: every level keeps its water and obstacles a
// lane's width past the kerb, so the loader has nothing to warn of.
TEST(LevelShippedContentAll, NoFailTriggerStandsWithinTheVergeOfTheRoad) {
    LogCapture log;
    const auto result = loadAllLevels(defaultAssetsDir());
    ASSERT_TRUE(result.ok()) << result.errorText();
    for (const LogEntry& line : log.entries())
        EXPECT_NE(line.level, LogLevel::Warning) << line.text;
    for (const LevelData& level : result.value())
        for (const HazardInVerge& hazard : hazardsInVerge(level))
            ADD_FAILURE() << "level " << level.number << " " << hazard.field << " is " << hazard.beyondKerb
                          << " m past the kerb";
}

TEST(LevelShippedContentAll, LevelsAndFleetLoadTogether) {
    const auto content = loadGameContent(defaultAssetsDir());
    ASSERT_TRUE(content.ok()) << content.errorText();
    EXPECT_EQ(content.value().level(4).kind, LevelKind::AnimalTruck);
    EXPECT_GE(content.value().fleet.buses.size(), 5u);
}

}  // namespace
}  // namespace br
