#include "content/StreetLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/LevelData.h"
#include "support/ShippedContent.h"

using namespace br;

namespace {

Vector3 alongYaw(float yawDegrees) {
    const float r = yawDegrees * Mathf::kDeg2Rad;
    return {std::sin(r), 0, std::cos(r)};
}

// The two ends of a piece along its own length.
std::pair<Vector3, Vector3> endsOf(const StreetPiece& p) {
    const Vector3 half = alongYaw(p.yawDegrees) * (p.size.z * 0.5f);
    return {p.position - half, p.position + half};
}

float flatDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// A town street with a sharp bend and a gentle one, and a walker crossing it on its second
// stretch, to show what a level's data can ask for that the shipped levels may not.
LevelData bendyTown() {
    LevelData level;
    level.number = 1;
    level.road.width = 9;
    level.road.points = {{0, 0, 0}, {0, 0, 120}, {60, 0, 200}, {80, 0, 320}};
    level.busStart = {{2, 0, 10}, 0};
    level.characterStart = {{7, 0, 4}, 0};
    level.finalStop = ParkingZone{{82, 0, 300}, 9.5f};
    level.pedestrians.push_back({{{10, 0, 175}, {45, 0, 148}}, 1.4f, false});
    level.pedestrians.push_back({{{-9, 0, 20}, {-9, 0, 100}}, 1.4f, true});
    level.scenery = SceneryData{};
    level.scenery->town = true;
    return level;
}

std::vector<LevelData> levelsToCheck() {
    std::vector<LevelData> levels{bendyTown()};
    if (test::shippedContentLoads())
        for (const LevelData& l : test::shippedContent().levels)
            levels.push_back(l);
    return levels;
}

}  // namespace

// Lines painted as pieces between the road's points bend with it: each dash lies on the centre
// line from end to end, each edge line keeps its distance from the centre along its whole
// length, and the dashes keep one rhythm round the bends (a straight box from the first to the
// last point would cut across the verge).
TEST(StreetLayout, MarkingsFollowTheRoadRoundItsBends) {
    for (const LevelData& level : levelsToCheck()) {
        SCOPED_TRACE("level " + std::to_string(level.number));
        const Road& road = level.road;
        const std::vector<StreetPiece> lines = StreetLayout::markings(road);
        float dashed = 0;
        for (const StreetPiece& p : lines) {
            const auto [from, to] = endsOf(p);
            const float want =
                p.part == StreetPart::CentreLine ? 0.0f : road.width * 0.5f - StreetLayout::kEdgeLineInset;
            for (float t : {0.25f, 0.5f, 0.75f}) {
                const Vector3 at = from + (to - from) * t;
                EXPECT_NEAR(distanceToRoad(road, at), want, 0.05f) << at.x << "," << at.z;
            }
            // An edge line's ends meet its neighbours' at the mitre of the bend, further out from
            // the corner point by 1 / cos(half the turn): a tenth more at the levels' 50 degrees.
            for (const Vector3& at : {from, to})
                EXPECT_NEAR(distanceToRoad(road, at), want, 0.12f * want + 0.05f) << at.x << "," << at.z;
            if (p.part == StreetPart::CentreLine) dashed += p.size.z;
        }
        // A third of the road is dashed (4 m in every 12), within a dash at each end.
        EXPECT_NEAR(dashed, roadLength(road) * StreetLayout::kDashLength / StreetLayout::kDashEvery,
                    2 * StreetLayout::kDashLength);
        // The edge lines run the whole road on both sides: what the inside of a bend loses the
        // outside gains.
        float edged = 0;
        for (const StreetPiece& p : lines)
            if (p.part == StreetPart::EdgeLine) edged += p.size.z;
        EXPECT_NEAR(edged, 2 * roadLength(road), 0.02f * roadLength(road));
    }
}

// A crossing lies where a walker's path meets the road's centre line, across the road's own
// stretch there; a path along the pavement gets none.
TEST(StreetLayout, CrossingsSitWhereAWalkersPathCrossesTheRoad) {
    const LevelData level = bendyTown();
    const std::vector<StreetPiece> crossings = StreetLayout::crossings(level);
    ASSERT_EQ(crossings.size(), 1u);
    const StreetPiece& c = crossings.front();
    EXPECT_NEAR(distanceToRoad(level.road, c.position), 0, 0.01f);
    const PedestrianPath& walk = level.pedestrians.front();
    const Vector3 w = walk.points[1] - walk.points[0];
    const Vector3 rel = c.position - walk.points[0];
    EXPECT_NEAR(std::abs(rel.x * w.z - rel.z * w.x) / std::hypot(w.x, w.z), 0, 0.01f) << "on the path";
    // Its stripes run along the second stretch, and it spans the road between the edge lines.
    const Vector3 stretch = glm::normalize(level.road.points[2] - level.road.points[1]);
    EXPECT_NEAR(glm::dot(alongYaw(c.yawDegrees), stretch), 1, 1e-4f);
    EXPECT_NEAR(c.size.x, level.road.width - 2 * StreetLayout::kEdgeLineInset, 1e-4f);

    // The shipped walkers keep to the pavement, so their levels lay no crossing.
    if (!test::shippedContentLoads()) return;
    for (const LevelData& shipped : test::shippedContent().levels) {
        EXPECT_TRUE(StreetLayout::crossings(shipped).empty()) << "level " << shipped.number;
    }
}

// Only towns park cars and lay kerbs; the rest keep a verge. A parked car stands wholly in the
// parking lane: off the driven lanes, short of the kerb, clear of the crossing, the walkers, the
// stops and the starts; nothing it was told stands there is under it.
TEST(StreetLayout, ParkedCarsStandInTheParkingLaneClearOfWhatMoves) {
    LevelData level = bendyTown();
    const GroundTaken tree{{0 + 4.5f + 1.2f, 0, 60}, {3, 6, 3}, 0};
    const std::vector<StreetPiece> cars = StreetLayout::parkedCars(level, {tree});
    ASSERT_FALSE(cars.empty());
    const float half = level.road.width * 0.5f;
    const StreetPiece crossing = StreetLayout::crossings(level).front();
    for (const StreetPiece& car : cars) {
        const Vector3 along = alongYaw(car.yawDegrees), across{along.z, 0, -along.x};
        for (float a : {-0.5f, 0.5f})
            for (float s : {-0.5f, 0.5f}) {
                const Vector3 corner = car.position + along * (a * car.size.z) + across * (s * car.size.x);
                const float d = distanceToRoad(level.road, corner);
                EXPECT_GE(d, half + 0.25f) << "on the driven lanes at " << corner.x << "," << corner.z;
                EXPECT_LE(d, half + StreetLayout::kParkingLane) << "over the kerb";
            }
        EXPECT_GT(flatDistance(car.position, crossing.position), 8);
        EXPECT_GT(flatDistance(car.position, level.finalStop->position), 20);
        EXPECT_GT(flatDistance(car.position, tree.center), tree.size.x * 0.5f + 1);
        EXPECT_GT(flatDistance(car.position, level.busStart.position), 12);
        for (const Vector3& bend : {level.road.points[1], level.road.points[2]})
            EXPECT_GT(flatDistance(car.position, bend), 12) << "by a bend the bus may cut";
    }
    level.scenery->town = false;
    EXPECT_TRUE(StreetLayout::parkedCars(level, {}).empty());
    for (const StreetPiece& p : StreetLayout::edges(level))
        EXPECT_EQ(p.part, StreetPart::Verge);
}

// The edge strips start at the road's edge on both sides and reach outwards, whichever way the
// road runs: a strip turned the wrong way would lie on the tarmac.
TEST(StreetLayout, EdgesLieBesideTheRoadNotOnIt) {
    for (const LevelData& level : levelsToCheck()) {
        SCOPED_TRACE("level " + std::to_string(level.number));
        const float half = level.road.width * 0.5f, width = StreetLayout::edgeWidth(level);
        for (const StreetPiece& p : StreetLayout::edges(level)) {
            // The strip's middle, half its width out along its own +X.
            const float yaw = p.yawDegrees * Mathf::kDeg2Rad;
            const Vector3 out{std::cos(yaw), 0, -std::sin(yaw)};
            const Vector3 middle = p.position + out * (p.size.x * 0.5f);
            // Never on the tarmac; round the outside of a bend out to the mitre, a tenth further.
            EXPECT_GE(distanceToRoad(level.road, p.position), half - 0.05f)
                << p.position.x << "," << p.position.z;
            const float mid = distanceToRoad(level.road, middle);
            EXPECT_GE(mid, half + width * 0.5f - 0.05f) << middle.x << "," << middle.z;
            EXPECT_LE(mid, (half + width * 0.5f) * 1.12f) << middle.x << "," << middle.z;
        }
    }
}

// Signs stand off the road on the right of the bus, facing it, ahead of each bend it turns
// hard and of each stop, and away from the stops themselves.
TEST(StreetLayout, SignsStandBeforeBendsAndStopsFacingTheBus) {
    for (const LevelData& level : levelsToCheck()) {
        if (level.kind != LevelKind::Bus) continue;
        SCOPED_TRACE("level " + std::to_string(level.number));
        const std::vector<StreetPiece> signs = StreetLayout::signs(level);
        int stopSigns = 0;
        for (const StreetPiece& s : signs) {
            EXPECT_GT(distanceToRoad(level.road, s.position), level.road.width * 0.5f + 1.2f);
            // Seen from the road's nearest stretch, the sign is to the right and its face looks back.
            size_t best = 0;
            float bestD = 1e9f;
            for (size_t i = 0; i + 1 < level.road.points.size(); ++i) {
                const Road piece{level.road.width, {level.road.points[i], level.road.points[i + 1]}};
                if (const float d = distanceToRoad(piece, s.position); d < bestD) bestD = d, best = i;
            }
            const Vector3 dir = glm::normalize(level.road.points[best + 1] - level.road.points[best]);
            const Vector3 right{dir.z, 0, -dir.x};
            EXPECT_GT(glm::dot(s.position - level.road.points[best], right), 0) << "on the right";
            // (A sign before a bend may stand nearer the stretch after it.)
            EXPECT_LT(glm::dot(alongYaw(s.yawDegrees), dir), -0.85f) << "facing the bus";
            if (s.part == StreetPart::StopAheadSign) ++stopSigns;
            if (level.finalStop) {
                EXPECT_GT(flatDistance(s.position, level.finalStop->position),
                          level.finalStop->size.z * 0.5f);
            }
        }
        EXPECT_GE(stopSigns, 1);
    }
}
