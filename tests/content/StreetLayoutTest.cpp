#include "content/StreetLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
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

bool insideZone(const ParkingZone& zone, const Vector3& p, float margin) {
    const Vector3 along = alongYaw(zone.yawDegrees), across{along.z, 0, -along.x};
    const Vector3 d = p - zone.position;
    return std::abs(glm::dot(d, along)) < zone.size.z * 0.5f + margin &&
           std::abs(glm::dot(d, across)) < zone.size.x * 0.5f + margin;
}

// The unit direction of the road's stretch nearest `p`.
Vector3 stretchAt(const Road& road, const Vector3& p) {
    size_t best = 0;
    float bestD = 1e9f;
    for (size_t i = 0; i + 1 < road.points.size(); ++i) {
        const Road piece{road.width, {road.points[i], road.points[i + 1]}};
        if (const float d = distanceToRoad(piece, p); d < bestD) bestD = d, best = i;
    }
    return glm::normalize(road.points[best + 1] - road.points[best]);
}

// A straight town street with one passenger stop and the final stop far beyond it, for the
// rules that keep a stop's crossing off the odd places.
LevelData straightTown() {
    LevelData level;
    level.number = 1;
    level.road.width = 9;
    level.road.points = {{0, 0, 0}, {0, 0, 400}};
    level.busStart = {{2, 0, 10}, 0};
    level.characterStart = {{7, 0, 4}, 0};
    StopData stop;
    stop.zone = ParkingZone{{2, 0, 150}, 0};
    stop.passengersToPick = 2;
    level.stops.push_back(stop);
    level.finalStop = ParkingZone{{2, 0, 370}, 0};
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
    const std::vector<StreetPiece> crossings = StreetLayout::walkerCrossings(level);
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

    // The shipped walkers keep to the pavement, so their levels lay no crossing of a walker's.
    if (!test::shippedContentLoads()) return;
    for (const LevelData& shipped : test::shippedContent().levels) {
        EXPECT_TRUE(StreetLayout::walkerCrossings(shipped).empty()) << "level " << shipped.number;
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

// In a town a crossing lies a few metres beyond each passenger stop, where those who got off
// cross: on the centre line, its stripes along the road (so it lies square across it), wholly
// off every stop's zone, with a post on the pavement at each end and no parked car near enough
// to hide a walker stepping out. The fuel station of level 3 and level 9's second stop, 7 m short
// of a sharp bend, get none; nor does any level outside a town.
TEST(StreetLayout, TownStopsHaveACrossingJustBeyondThem) {
    ASSERT_TRUE(test::shippedContentLoads());
    const std::map<int, std::vector<size_t>> crossedStops{{2, {0}}, {3, {0}}, {9, {0}}};
    for (const LevelData& level : test::shippedContent().levels) {
        SCOPED_TRACE("level " + std::to_string(level.number));
        const auto want = crossedStops.find(level.number);
        const std::vector<StreetPiece> crossings = StreetLayout::stopCrossings(level);
        const std::vector<StreetPiece> posts = StreetLayout::crossingPosts(level);
        if (want == crossedStops.end()) {
            EXPECT_TRUE(crossings.empty());
            EXPECT_TRUE(posts.empty());
            continue;
        }
        ASSERT_TRUE(StreetLayout::town(level));
        ASSERT_EQ(crossings.size(), want->second.size());
        std::vector<ParkingZone> zones;
        for (const StopData& s : level.stops)
            zones.push_back(s.zone);
        zones.push_back(*level.finalStop);
        const float half = level.road.width * 0.5f;
        const std::vector<StreetPiece> cars = StreetLayout::parkedCars(level, {});
        for (size_t k = 0; k < crossings.size(); ++k) {
            const StreetPiece& c = crossings[k];
            SCOPED_TRACE("crossing at " + std::to_string(c.position.x) + "," + std::to_string(c.position.z));
            EXPECT_NEAR(distanceToRoad(level.road, c.position), 0, 0.05f) << "on the centre line";
            const Vector3 stripes = alongYaw(c.yawDegrees);
            EXPECT_GT(glm::dot(stripes, stretchAt(level.road, c.position)), std::cos(3 * Mathf::kDeg2Rad))
                << "square across the road";
            EXPECT_NEAR(c.size.x, level.road.width - 2 * StreetLayout::kEdgeLineInset, 1e-4f);
            // Just beyond its stop, in the direction the bus leaves it.
            const ParkingZone& stop = level.stops[want->second[k]].zone;
            const Vector3 fromStop = c.position - stop.position;
            const float ahead = glm::dot(fromStop, alongYaw(stop.yawDegrees)) - stop.size.z * 0.5f;
            EXPECT_GT(ahead, StreetLayout::kCrossingDepth * 0.5f + 2);
            EXPECT_LT(ahead, StreetLayout::kCrossingDepth * 0.5f + 8);
            // No part of its paint in a zone.
            const Vector3 across{stripes.z, 0, -stripes.x};
            for (float a = -0.5f; a <= 0.5f; a += 0.25f)
                for (float x = -0.5f; x <= 0.5f; x += 0.125f) {
                    const Vector3 p = c.position + stripes * (a * c.size.z) + across * (x * c.size.x);
                    for (const ParkingZone& z : zones)
                        EXPECT_FALSE(insideZone(z, p, 0)) << p.x << "," << p.z;
                }
            // A post on the pavement at either end, in line with the crossing.
            int sides = 0;
            for (const StreetPiece& post : posts) {
                const Vector3 d = post.position - c.position;
                if (std::abs(glm::dot(d, stripes)) > 0.05f || glm::length(d) > 12) continue;
                const float out = distanceToRoad(level.road, post.position);
                EXPECT_GT(out, half + StreetLayout::kParkingLane + StreetLayout::kKerb);
                EXPECT_LT(out, half + StreetLayout::edgeWidth(level));
                sides += glm::dot(d, across) > 0 ? 1 : 10;
            }
            EXPECT_EQ(sides, 11) << "one post each side";
            // Cars keep well back: a walker stepping out between them and the stripes is seen.
            for (const StreetPiece& car : cars) {
                const Vector3 along = alongYaw(car.yawDegrees), side{along.z, 0, -along.x};
                for (float a : {-0.5f, 0.5f})
                    for (float x : {-0.5f, 0.5f}) {
                        const Vector3 corner =
                            car.position + along * (a * car.size.z) + side * (x * car.size.x);
                        EXPECT_GT(flatDistance(corner, c.position), StreetLayout::kCrossingDepth * 0.5f + 5)
                            << car.mesh << " at " << car.position.x << "," << car.position.z;
                    }
            }
        }
    }
}

// A stop's crossing is left out where it would be unsafe or odd, and only there.
TEST(StreetLayout, AStopsCrossingKeepsOffBendsVolumesZonesAndStarts) {
    struct Case {
        std::string name;
        std::function<void(LevelData&)> change;
        size_t crossings;
    };
    const std::vector<Case> cases{
        {"a plain stop", [](LevelData&) {}, 1},
        {"a gentle bend 15 m beyond",
         [](LevelData& l) {
             l.road.points = {{0, 0, 0}, {0, 0, 180}, {40, 0, 400}};
         },
         1},
        {"a bend 5 m beyond",
         [](LevelData& l) {
             l.road.points = {{0, 0, 0}, {0, 0, 170}, {60, 0, 400}};
         },
         0},
        {"a bend 5 m before",
         [](LevelData& l) {
             l.road.points = {{0, 0, 0}, {0, 0, 160}, {-60, 0, 400}};
         },
         0},
        {"a fuel station", [](LevelData& l) { l.stops[0].fuelStation = true; }, 0},
        {"a checkpoint on it",
         [](LevelData& l) {
             l.checkpoints.push_back({Box{{0, 2, 168}, {9, 4, 2}, 0}});
         },
         0},
        {"water by the pavement",
         [](LevelData& l) {
             l.water.push_back(Box{{14, 0, 165}, {6, 2, 10}, 0});
         },
         0},
        {"the final stop's zone just beyond", [](LevelData& l) { l.finalStop->position.z = 176; }, 0},
        {"the bus starting there", [](LevelData& l) { l.busStart.position.z = 170; }, 0},
        {"a truck's route", [](LevelData& l) { l.truck = TruckData{}; }, 0},
        {"out of town", [](LevelData& l) { l.scenery->town = false; }, 0},
        {"a walker crossing there already",
         [](LevelData& l) {
             l.pedestrians.push_back({{{-12, 0, 165}, {12, 0, 166}}, 1.4f, false});
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelData level = straightTown();
        c.change(level);
        const std::vector<StreetPiece> crossings = StreetLayout::crossings(level);
        EXPECT_EQ(crossings.size(), c.crossings);
        EXPECT_EQ(StreetLayout::crossingPosts(level).size(), 2 * c.crossings);
    }
    // On the plain street: 4 m beyond the zone's far end (159) to the stripes' near edge.
    const std::vector<StreetPiece> plain = StreetLayout::stopCrossings(straightTown());
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_NEAR(plain[0].position.z,
                159 + StreetLayout::kCrossingBeyondStop + StreetLayout::kCrossingDepth * 0.5f, 0.01f);
    EXPECT_NEAR(plain[0].position.x, 0, 0.01f);
}
