#include "art/BusModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "art/TruckModel.h"
#include "content/BusBuilder.h"
#include "platform/vehicle/VehicleTuning.h"
#include "support/ShippedContent.h"

namespace br {
namespace {

// What a shell triangle is: its corners and colour.
struct Tri {
    Vector3 a, b, c;
    Color colour;
    Vector3 centre() const { return (a + b + c) / 3.0f; }
    Vector3 normal() const { return glm::normalize(glm::cross(b - a, c - a)); }
};

std::vector<Tri> trianglesOf(const MeshData& mesh) {
    std::vector<Tri> out;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
        if (glm::length(glm::cross(b.position - a.position, c.position - a.position)) < 1e-9f) continue;
        out.push_back({a.position,
                       b.position,
                       c.position,
                       {a.color[0] / 255.0f, a.color[1] / 255.0f, a.color[2] / 255.0f, 1}});
    }
    return out;
}

std::vector<Tri> staticTriangles(const Model& m) {
    std::vector<Tri> out;
    for (const ModelPart& p : m.parts)
        if (p.role == PartRole::Static)
            for (const Tri& t : trianglesOf(p.mesh))
                out.push_back(t);
    return out;
}

struct FleetBus {
    std::string name;
    VehicleLook look;
};

// Every bus of the shipped fleet, drawn as the game draws it on route 7.
std::vector<FleetBus> fleet() {
    std::vector<FleetBus> out;
    if (!test::shippedContentLoads()) return out;
    for (const BusEntry& bus : test::shippedContent().fleet.buses)
        out.push_back({bus.name, BusBuilder::lookOf(bus, 7)});
    return out;
}

TEST(BusModel, EveryFleetBusHasItsDoorsMirrorsWheelsAndGlassWithinBudget) {
    ASSERT_TRUE(test::shippedContentLoads()) << test::shippedContentResult().errorText();
    const std::vector<FleetBus> buses = fleet();
    ASSERT_FALSE(buses.empty());
    for (const FleetBus& bus : buses) {
        SCOPED_TRACE(bus.name);
        const VehicleLook& look = bus.look;
        const VehicleLayout lay = VehicleLayout::of(look);
        const Model body = BusModel::body(look);
        const Model glass = BusModel::glass(look);
        const float hw = look.size.x / 2, front = look.size.z / 2;

        // A front door, and a middle one exactly where the fleet entry asks for it.
        ASSERT_EQ(lay.doors.size(), look.middleDoor ? 2u : 1u);
        int leaves = 0;
        for (const ModelPart& p : body.parts) {
            if (p.role != PartRole::Door) continue;
            ++leaves;
            bool inOpening = false;
            for (const DoorOpening& d : lay.doors)
                inOpening |= p.mesh.boundsMin.z >= d.zBack - 0.01f && p.mesh.boundsMax.z <= d.zFront + 0.01f;
            EXPECT_TRUE(inOpening) << "a door leaf hangs outside every opening";
        }
        EXPECT_EQ(leaves, 2 * static_cast<int>(lay.doors.size()));

        // Each opening is open: no paint on the kerb side across it between its sill and its head,
        // so the door leaves (objects of their own on the road) show and passengers walk through.
        const std::vector<Tri> shell = staticTriangles(body);
        for (const DoorOpening& d : lay.doors)
            for (const Tri& t : shell) {
                const Vector3 c = t.centre();
                const bool kerbWall = std::abs(c.x - hw) < 0.02f && t.normal().x > 0.9f;
                const bool across = c.z > d.zBack + 0.02f && c.z < d.zFront - 0.02f && c.y > d.sill + 0.05f &&
                                    c.y < d.head - 0.05f;
                EXPECT_FALSE(kerbWall && across)
                    << "the kerb side is closed across the door at z " << d.zFront;
            }

        // The doors stand clear of the wheel arches.
        for (const DoorOpening& d : lay.doors)
            for (float axle : {look.frontAxle, look.rearAxle})
                EXPECT_TRUE(d.zBack > axle + look.wheelDiameter / 2 ||
                            d.zFront < axle - look.wheelDiameter / 2)
                    << "a door opens onto the wheel at z " << axle;

        // Seats inside the body, behind the driver, none in a doorway's standing space.
        ASSERT_FALSE(lay.seatPairs.empty());
        for (const Vector2& pair : lay.seatPairs) {
            EXPECT_LE(std::abs(pair.x) + lay.seatPairWidth / 2, hw - 0.05f);
            EXPECT_GT(pair.y, -front + 0.3f);
            EXPECT_LT(pair.y, front - 2.0f);
            if (pair.x <= 0) continue;
            for (const DoorOpening& d : lay.doors) {
                EXPECT_FALSE(pair.y > d.zBack - 0.3f && pair.y < d.zFront + 0.2f)
                    << "a seat stands in the doorway at z " << d.zFront;
            }
        }

        // Nothing inside pokes through the roof (the cooling unit on top stands in its middle).
        for (const Tri& t : shell) {
            for (const Vector3& v : {t.a, t.b, t.c}) {
                if (std::abs(v.x) <= 0.8f) continue;
                EXPECT_LE(v.y, look.size.y + 0.001f) << "through the roof at x " << v.x;
            }
        }

        // Mirrors stand out of both sides at the front.
        for (float side : {-1.0f, 1.0f}) {
            bool mirror = false;
            for (const Tri& t : shell)
                mirror |= side * t.centre().x > hw + 0.1f && t.centre().z > front - 0.6f;
            EXPECT_TRUE(mirror) << (side < 0 ? "left" : "right") << " mirror missing";
        }

        // Four road wheels on the vehicle's own axles.
        int wheels = 0;
        for (const ModelPart& p : body.parts)
            if (p.role == PartRole::Wheel) {
                ++wheels;
                EXPECT_TRUE(std::abs(p.pivot.z - look.frontAxle) < 0.01f ||
                            std::abs(p.pivot.z - look.rearAxle) < 0.01f);
                EXPECT_NEAR(p.mesh.boundsMin.y, 0.0f, 0.03f) << "a wheel does not reach the road";
            }
        EXPECT_EQ(wheels, 4);

        // Glass in the side windows, the windscreen and the rear window, all within the body.
        bool windscreen = false, rear = false, sides = false;
        for (const Tri& t : trianglesOf(glass.parts.front().mesh)) {
            const Vector3 n = t.normal();
            windscreen |= n.z > 0.9f;
            rear |= n.z < -0.9f;
            sides |= std::abs(n.x) > 0.9f;
            EXPECT_LE(std::abs(t.centre().x), hw + 0.001f);
            EXPECT_LE(std::abs(t.centre().z), front + 0.001f);
        }
        EXPECT_TRUE(windscreen && rear && sides);

        // The software renderer draws every bus in the picture: keep each one light.
        EXPECT_LE(body.triangleCount() + glass.triangleCount(), 3000u);
    }
}

TEST(BusModel, DestinationDisplaysShowTheRouteNumberFrontAndBack) {
    // Lit segments per route number on a seven-segment display.
    struct Case {
        int route;
        int segments;
    };
    const Case cases[] = {{0, 0}, {8, 7}, {10, 8}, {23, 10}, {47, 7}, {56, 11}, {99, 12}};
    const Color amber{1.0f, 0xB5 / 255.0f, 0x2E / 255.0f, 1};
    for (const Case& c : cases) {
        VehicleLook look;
        look.routeNumber = c.route;
        int front = 0, back = 0;
        for (const Tri& t : staticTriangles(BusModel::body(look))) {
            if (std::abs(t.colour.r - amber.r) > 0.01f || std::abs(t.colour.g - amber.g) > 0.01f ||
                std::abs(t.colour.b - amber.b) > 0.01f)
                continue;
            (t.normal().z > 0 ? front : back) += 1;
        }
        // Two triangles a segment.
        EXPECT_EQ(front, 2 * c.segments) << "route " << c.route << " at the front";
        EXPECT_EQ(back, 2 * c.segments) << "route " << c.route << " at the back";
    }
}

TEST(TruckModel, FillsTheBoxItIsDrawnInWithItsWheelsOnTheTrucksAxles) {
    ASSERT_TRUE(test::shippedContentLoads()) << test::shippedContentResult().errorText();
    const BusTuning& truck = test::shippedContent().fleet.truck;
    const Model m = TruckModel::build();
    // The scene stretches the model to the truck's size: a model of other proportions would be
    // drawn squashed, its wheels off their axles.
    const Vector3 e = m.boundsMax() - m.boundsMin();
    EXPECT_NEAR(e.x, truck.widthM, 0.03f);
    EXPECT_NEAR(e.y, truck.heightM, 0.03f);
    EXPECT_NEAR(e.z, truck.lengthM, 0.03f);
    EXPECT_NEAR(m.boundsMin().y, 0.0f, 0.02f);
    const VehicleTuning tuning = BusBuilder::tuningFor(truck, false);
    int wheels = 0;
    for (const ModelPart& p : m.parts) {
        if (p.role != PartRole::Wheel) continue;
        ++wheels;
        bool onAxle = false;
        for (const WheelSpec& w : tuning.wheels)
            onAxle |=
                std::abs(p.pivot.z - w.position.z) < 0.01f && std::abs(p.pivot.x - w.position.x) < 0.01f;
        EXPECT_TRUE(onAxle) << "a wheel at z " << p.pivot.z << " has no axle there";
    }
    EXPECT_EQ(wheels, 4);
    EXPECT_LE(m.triangleCount(), 3000u);
}

}  // namespace
}  // namespace br
