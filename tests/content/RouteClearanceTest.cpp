#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/LevelBuilder.h"
#include "content/LevelData.h"
#include "gameplay/EnvironmentInterectorController.h"
#include "gameplay/GameManager.h"
#include "gameplay/PointActivityController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "support/SceneFixture.h"

using namespace br;

namespace {

// The ground footprint of a solid collider of the built scene.
struct Footprint {
    const SceneObject* object;
    Vector3 center;  // local
    Vector2 half;    // local x, z half extents (boxes)
    float radius;    // capsules; 0 for boxes
    float bottom;    // world height of its lowest point
    bool contains(const Vector3& world, float margin) const {
        const Vector3 p = object->transform().inverseTransformPoint(world) - center;
        if (radius > 0) return std::hypot(p.x, p.z) <= radius + margin;
        return std::abs(p.x) <= half.x + margin && std::abs(p.z) <= half.y + margin;
    }
};

// The world height of the lowest point of an upright collider `halfHeight` above and below `center`.
float bottomOf(const SceneObject& o, const Vector3& center, float halfHeight) {
    return o.transform().transformPoint(center - Vector3{0, halfHeight, 0}).y;
}

void collectSolids(const SceneObject& o, std::vector<Footprint>& out, bool water) {
    for (auto* box : o.getComponents<BoxCollider>())
        if (box->isTrigger() == water && (!water || o.compareTag(EnvironmentInterectorController::kWaterTag)))
            out.push_back({&o,
                           box->center(),
                           {box->size().x / 2, box->size().z / 2},
                           0,
                           bottomOf(o, box->center(), box->size().y / 2)});
    if (!water)
        for (auto* capsule : o.getComponents<CapsuleCollider>())
            if (!capsule->isTrigger())
                out.push_back({&o,
                               capsule->center(),
                               {0, 0},
                               capsule->radius(),
                               bottomOf(o, capsule->center(), capsule->height() / 2)});
    for (size_t i = 0; i < o.childCount(); ++i)
        collectSolids(*o.child(i), out, water);
}

// The first solid standing at `at` lower than `clearance` metres over it (a beam above the
// tallest bus does not block the road).
const Footprint* blocking(const std::vector<Footprint>& solids, const Vector3& at, float margin,
                          float clearance = 1e9f) {
    for (const Footprint& f : solids)
        if (f.bottom < at.y + clearance && f.contains(at, margin)) return &f;
    return nullptr;
}

float widestBus(const GameContent& content) {
    float w = 0;
    for (const auto& bus : content.fleet.buses)
        w = std::max(w, bus.tuning.widthM);
    return w;
}

float tallestBus(const GameContent& content) {
    float h = 0;
    for (const auto& bus : content.fleet.buses)
        h = std::max(h, bus.tuning.heightM);
    return h;
}

float longestBus(const GameContent& content) {
    float l = 0;
    for (const auto& bus : content.fleet.buses)
        l = std::max(l, bus.tuning.lengthM);
    return l;
}

}  // namespace

// A stop no bus fits in, or a route blocked by a tree, a shelter or a barrier, cannot be played.
TEST(RouteClearance, EveryStopFitsEveryBusAndTheRoadToItIsClear) {
    test::SceneFixture game;
    const GameContent& content = test::shippedContent();
    const float busHalf = widestBus(content) / 2;
    for (const LevelData& data : content.levels) {
        if (data.kind != LevelKind::Bus) continue;
        SCOPED_TRACE("level " + std::to_string(data.number));
        GameManager& gm = game.loadGameplay(data.number, 0);
        SceneObject& level = *gm.LevelsParent->child(static_cast<size_t>(data.number - 1));
        std::vector<Footprint> solids, water;
        collectSolids(level, solids, false);
        collectSolids(level, water, true);
        ASSERT_FALSE(solids.empty());

        // Every zone is long and wide enough for the largest bus, and nothing solid stands in it.
        std::vector<ParkingZone> zones;
        for (const StopData& stop : data.stops)
            zones.push_back(stop.zone);
        zones.push_back(*data.finalStop);
        for (const ParkingZone& zone : zones) {
            EXPECT_GE(zone.size.x, widestBus(content) + 0.8f);
            EXPECT_GE(zone.size.z, longestBus(content) + 1.0f);
            const float yaw = zone.yawDegrees * Mathf::kDeg2Rad;
            const Vector3 along{std::sin(yaw), 0, std::cos(yaw)}, across{along.z, 0, -along.x};
            for (float a = -zone.size.z / 2; a <= zone.size.z / 2; a += 0.5f)
                for (float c = -zone.size.x / 2; c <= zone.size.x / 2; c += 0.5f) {
                    const Vector3 at = zone.position + along * a + across * c;
                    const Footprint* f = blocking(solids, at, 0.2f);
                    EXPECT_EQ(f, nullptr) << "zone at " << zone.position.x << "," << zone.position.z
                                          << " meets " << (f ? f->object->name() : "");
                    if (f) break;
                }
        }

        // At every metre of the road, from the start to the final stop, a bus-wide lane across
        // it meets no water and no solid lower than the tallest bus (a barrier may narrow the road,
        // not close it; an arch beam passes over it).
        const Road& road = data.road;
        const float half = road.width / 2;
        int blocked = 0;
        for (size_t i = 0; i + 1 < road.points.size() && blocked < 3; ++i) {
            const Vector3 a = road.points[i], b = road.points[i + 1];
            const float length = glm::length(b - a);
            const Vector3 dir = (b - a) / length, side{dir.z, 0, -dir.x};
            for (float s = 0; s <= length && blocked < 3; s += 1.0f) {
                bool clear = false;
                for (float o = -(half - busHalf); o <= half - busHalf + 1e-3f && !clear; o += 0.25f) {
                    clear = true;
                    for (float c = o - busHalf - 0.3f; c <= o + busHalf + 0.3f && clear; c += 0.25f) {
                        const Vector3 at = a + dir * s + side * c;
                        clear =
                            !blocking(solids, at, 0, tallestBus(content) + 0.3f) && !blocking(water, at, 0);
                    }
                }
                if (!clear) {
                    ++blocked;
                    const Vector3 at = a + dir * s;
                    ADD_FAILURE() << "no bus gets past " << at.x << "," << at.z;
                }
            }
        }

        // Stops come along the road in driving order, the final stop last.
        std::vector<float> order;
        for (const ParkingZone& zone : zones) {
            float best = 1e9f, travelled = 0, at = 0;
            for (size_t i = 0; i + 1 < road.points.size(); ++i) {
                const Vector3 a = road.points[i], b = road.points[i + 1];
                const float length = glm::length(b - a);
                const float t =
                    std::clamp(glm::dot(zone.position - a, b - a) / (length * length), 0.0f, 1.0f);
                const float d = glm::length(zone.position - (a + (b - a) * t));
                if (d < best) {
                    best = d;
                    at = travelled + t * length;
                }
                travelled += length;
            }
            order.push_back(at);
        }
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    }
}

TEST(RouteClearance, EveryBusHasASeatForEveryPassengerOfEveryLevel) {
    const GameContent& content = test::shippedContent();
    for (const LevelData& level : content.levels)
        for (const auto& bus : content.fleet.buses)
            EXPECT_GE(bus.seats, level.passengers) << "level " << level.number << ", " << bus.name;
    // And every stop has the figures its hand-out draws from.
    for (const LevelData& level : content.levels)
        for (const StopData& stop : level.stops)
            if (!stop.fuelStation) {
                EXPECT_GE(static_cast<int>(stop.waitingPassengers.size()), std::max(stop.passengersToPick, 1))
                    << "level " << level.number;
                if (stop.passengersToPick >= 2) {
                    EXPECT_GE(stop.waitingPassengers.size(), 3u);
                }
            }
}
