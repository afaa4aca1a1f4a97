/*
 * Loads each level and compares the stop signs and parked cars standing in it with the level data.
 * The fixture takes the level number from the test parameter: data() gives the plan and level()
 * the objects built in the scene. Solid boxes are turned into points on the ground, and each point
 * is measured against the stop zones and, for cars, against the road, the crossings and the paths
 * of people on foot.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/LevelBuilder.h"
#include "content/LevelData.h"
#include "content/StreetLayout.h"
#include "gameplay/GameManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "support/SceneFixture.h"

using namespace br;

namespace {

// Height is left out, so a point of a box above the ground counts like one on it.
float flatDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

float distanceToSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    // A road of just two points lets the road's distance function serve for a single stretch of
    // path.
    const Road segment{1, {a, b}};
    return distanceToRoad(segment, p);
}

// Points over the ground a solid box of the object covers, every half metre, edges included.
std::vector<Vector3> footprint(const SceneObject& o) {
    std::vector<Vector3> points;
    const BoxCollider* box = o.getComponent<BoxCollider>();
    if (!box) return points;
    const Vector3 half = box->size() * 0.5f;
    // The step across is a quarter of the width: a box 2 m wide is sampled at x = -1, -0.5, 0, 0.5
    // and 1. The lower limit of 0.1 keeps the loop moving when the box has no width, and the small
    // allowance keeps rounding from dropping the last column.
    for (float x = -half.x; x <= half.x + 1e-3f; x += std::max(half.x / 2, 0.1f))
        for (float z = -half.z; z <= half.z + 1e-3f; z += 0.5f)
            points.push_back(o.transform().transformPoint(box->center() + Vector3{x, 0, z}));
    return points;
}

// Turns the offset from the zone's centre into the zone's own length and width. At a yaw of 90
// degrees, along is (1, 0, 0), so size.z is measured along world x. The margin widens the zone on
// every side: one 4 m wide with a margin of 3 reaches 5 m from its centre line. Height plays no
// part.
bool insideZone(const ParkingZone& zone, const Vector3& p, float margin) {
    const float yaw = zone.yawDegrees * Mathf::kDeg2Rad;
    const Vector3 along{std::sin(yaw), 0, std::cos(yaw)}, across{along.z, 0, -along.x};
    const Vector3 d = p - zone.position;
    return std::abs(glm::dot(d, along)) < zone.size.z * 0.5f + margin &&
           std::abs(glm::dot(d, across)) < zone.size.x * 0.5f + margin;
}

// Looks at direct children only and matches the start of the name. A null root gives an empty
// list, so the result of findChild can be passed in unchecked.
std::vector<const SceneObject*> childrenNamed(const SceneObject* root, const std::string& prefix) {
    std::vector<const SceneObject*> out;
    for (size_t i = 0; root && i < root->childCount(); ++i)
        if (root->child(i)->name().rfind(prefix, 0) == 0) out.push_back(root->child(i));
    return out;
}

class Streets : public ::testing::TestWithParam<int>, public test::SceneFixture {
  protected:
    const LevelData& data() const { return test::shippedContent().level(GetParam()); }
    // Loads the scene anew on each call, so a test calls it once and keeps the reference. Levels
    // count from 1 and children from 0.
    SceneObject& level() {
        GameManager& gm = loadGameplay(GetParam(), 0);
        return *gm.LevelsParent->child(static_cast<size_t>(GetParam() - 1));
    }
};

}  // namespace

// Every stop, the final one too, has its shelter, and by it a solid sign post showing the
// stop's number (0 for the final stop, which shows the end of the line).
TEST_P(Streets, EveryStopHasAShelterWithItsNumberedSign) {
    const LevelData& d = data();
    SceneObject& lvl = level();
    SceneObject* stops = lvl.findChild("Stops");
    // Leaves the test before the null check below, since a level of another kind need not have a
    // Stops object.
    if (d.kind != LevelKind::Bus) GTEST_SKIP() << "an animal-truck level has no stops";
    ASSERT_NE(stops, nullptr);
    std::vector<std::pair<std::string, int>> expected;
    for (size_t i = 0; i < d.stops.size(); ++i)
        expected.push_back({LevelBuilder::stopName(d, i), static_cast<int>(i) + 1});
    expected.push_back({LevelBuilder::kFinalStopName, 0});
    for (const auto& [name, number] : expected) {
        SCOPED_TRACE(name);
        SceneObject* stop = stops->findChild(name);
        ASSERT_NE(stop, nullptr);
        SceneObject* shelter = stop->findChild("Shelter");
        ASSERT_NE(shelter, nullptr);
        SceneObject* sign = shelter->findChild("StopSign");
        ASSERT_NE(sign, nullptr);
        const MeshRenderer* look = sign->getComponent<MeshRenderer>();
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look->meshName(), "stopsign" + std::to_string(number));
        const BoxCollider* post = sign->getComponent<BoxCollider>();
        ASSERT_NE(post, nullptr);
        EXPECT_FALSE(post->isTrigger());
        // Beside the shelter, not in the zone the bus parks in.
        const ParkingZone& zone = number == 0 ? *d.finalStop : d.stops[static_cast<size_t>(number - 1)].zone;
        for (const Vector3& p : footprint(*sign))
            EXPECT_FALSE(insideZone(zone, p, 0.3f));
    }
}

// A parked car stands on no part of the road the bus drives, no stop zone (nor the ground its
// passengers cross to the door), no crossing and no walker's path. Towns park some; elsewhere
// there are none.
TEST_P(Streets, ParkedCarsKeepOffTheRouteTheStopsTheCrossingsAndThePaths) {
    const LevelData& d = data();
    SceneObject& lvl = level();
    const std::vector<const SceneObject*> cars = childrenNamed(lvl.findChild("Streets"), "ParkedCar");
    // Outside towns the test ends here, and a missing Streets object passes as having no cars.
    if (!StreetLayout::town(d)) {
        EXPECT_TRUE(cars.empty());
        return;
    }
    EXPECT_GE(cars.size(), 4u) << "a town has cars parked along its streets";
    std::vector<ParkingZone> zones;
    for (const StopData& s : d.stops)
        zones.push_back(s.zone);
    if (d.finalStop) zones.push_back(*d.finalStop);
    const std::vector<StreetPiece> crossings = StreetLayout::crossings(d);
    for (const SceneObject* car : cars) {
        SCOPED_TRACE(car->name());
        const std::vector<Vector3> ground = footprint(*car);
        // Without this, a car with no box would give no points and pass every check below.
        ASSERT_FALSE(ground.empty()) << "a parked car is solid";
        for (const Vector3& p : ground) {
            // With a road 8 m wide, each point must be at least 4.25 m from it as distanceToRoad
            // measures: half the width plus 0.25.
            EXPECT_GE(distanceToRoad(d.road, p), d.road.width * 0.5f + 0.25f) << p.x << "," << p.z;
            for (const ParkingZone& z : zones)
                EXPECT_FALSE(insideZone(z, p, 3)) << p.x << "," << p.z;
            for (const StreetPiece& c : crossings)
                EXPECT_GT(flatDistance(c.position, p), StreetLayout::kCrossingDepth);
            // Writing i + 1 < size keeps a path of no points or one from wrapping the unsigned
            // count; such a path has no stretch to check.
            for (const PedestrianPath& walk : d.pedestrians)
                for (size_t i = 0; i + 1 < walk.points.size(); ++i)
                    EXPECT_GT(distanceToSegment(p, walk.points[i], walk.points[i + 1]), 0.6f);
            // The way to the door is taken as a straight line from where the passenger waits to
            // the centre of the zone.
            for (const StopData& s : d.stops)
                for (const Vector3& waiting : s.waitingPassengers)
                    EXPECT_GT(distanceToSegment(p, waiting, s.zone.position), 0.6f) << "on a passenger's way";
        }
    }
}

// Range leaves out its end, so the + 1 brings in the last level.
INSTANTIATE_TEST_SUITE_P(EveryLevel, Streets, ::testing::Range(1, kLevelCount + 1),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });
