/*
 * Checks that a bus's brake lamps and turn indicators follow the demands set on its Vehicle. Each
 * test sets demands, steps the engine in 0.02 s frames and compares two things: what BusLights
 * reports as lit, and whether the lamp's material really gives off light. The fixture registers
 * one renderer per kind of lamp with BusLights before the first frame runs.
 */
#include "driving/BusLights.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/vehicle/Vehicle.h"
#include "support/Advance.h"

using namespace br;

namespace {

// A vehicle held in place with one lamp of each kind, its demands set by the test as the driving
// controls would set them.
struct LitBus : ::testing::Test {
    Engine engine;
    PhysicsWorld world{engine};
    SceneObject& bus = engine.createObject("Bus");
    Vehicle* vehicle = nullptr;
    BusLights* lights = nullptr;
    MeshRenderer* brake = nullptr;
    MeshRenderer* left = nullptr;
    MeshRenderer* right = nullptr;

    MeshRenderer& lamp(const char* name) {
        MeshRenderer& r = engine.createObject(name, &bus).addComponent<MeshRenderer>();
        r.setPrimitive(MeshKind::Box, {0.2f, 0.2f, 0.02f});
        return r;
    }
    void SetUp() override {
        bus.addComponent<BoxCollider>().setSize({2.5f, 2.5f, 12});
        bus.addComponent<Rigidbody>().setConstraints(RigidbodyConstraints::FreezeAll);
        vehicle = &bus.addComponent<Vehicle>();
        lights = &bus.addComponent<BusLights>();
        brake = &lamp("TailLamp");
        left = &lamp("IndicatorLeft");
        right = &lamp("IndicatorRight");
        lights->brakeLamps.emplace_back(brake);
        lights->leftIndicators.emplace_back(left);
        lights->rightIndicators.emplace_back(right);
        engine.frame(0.02);
    }
    // Replaces the whole set of demands: whatever is not passed here goes back to its default, so
    // nothing carries over from an earlier call.
    void demand(float brakeDemand, float handbrake, float steer) {
        VehicleDemands d;
        d.brake = brakeDemand;
        d.handbrake = handbrake;
        d.steer = steer;
        vehicle->setDemands(d);
    }
    // Adds up red, green and blue and leaves alpha out, so the opaque black used for a lamp
    // without a material sums to 0 and counts as dark.
    static bool glows(const MeshRenderer& r) {
        const Color e = r.sharedMaterial() ? r.sharedMaterial()->emission() : Color{0, 0, 0, 1};
        return e.r + e.g + e.b > 0.1f;
    }
};

}  // namespace

TEST_F(LitBus, BrakeLampsLightWhileBrakingAndGlowOnlyThen) {
    struct Case {
        const char* what;
        float brake, handbrake;
        bool lit;
    };
    // The rows run in order on the same bus, so the touch below the bite also shows the lamps
    // going out after the brake button had lit them.
    const Case cases[] = {
        {"rolling", 0, 0, false},         {"the brake pedal", 0.6f, 0, true},
        {"the brake button", 0, 1, true}, {"a touch below the bite", 0.01f, 0, false},
        {"let go again", 0, 0, false},
    };
    for (const Case& c : cases) {
        demand(c.brake, c.handbrake, 0);
        test::advanceFrames(engine, 2);
        EXPECT_EQ(lights->brakeLampsLit(), c.lit) << c.what;
        EXPECT_EQ(glows(*brake), c.lit) << c.what;
        EXPECT_FALSE(lights->leftIndicatorLit() || lights->rightIndicatorLit()) << c.what;
    }
}

TEST_F(LitBus, IndicatorsBlinkOnTheTurningSideOnlyBeyondTheSteeringThreshold) {
    struct Case {
        const char* what;
        float steer;
        int leftBlinks, rightBlinks;  // times each lights in 3 s
    };
    // 3 s of 0.7 s blinks: lit at once, then every 0.7 s.
    const Case cases[] = {
        {"straight", 0, 0, 0},
        {"a gentle bend right", 0.3f, 0, 0},
        {"a gentle bend left", -0.45f, 0, 0},
        {"hard right", 0.8f, 0, 5},
        {"full left", -1, 5, 0},
    };
    for (const Case& c : cases) {
        // Centring the wheel first puts out the last case's indicator, so each count starts from
        // dark and the first flash is seen as a new one.
        demand(0, 0, 0);
        test::advanceFrames(engine, 2);
        demand(0, 0, c.steer);
        int leftOn = 0, rightOn = 0;
        bool wasLeft = false, wasRight = false;
        // 150 frames of 0.02 s make the 3 s. Flashes begin at about 0, 0.7, 1.4, 2.1 and 2.8 s,
        // which gives 5; the next would come at 3.5 s.
        for (int i = 0; i < 150; ++i) {
            engine.frame(0.02);
            // Adds 1 just on the frame where the lamp goes from dark to lit, so a flash lasting
            // many frames counts once.
            leftOn += lights->leftIndicatorLit() && !wasLeft;
            rightOn += lights->rightIndicatorLit() && !wasRight;
            wasLeft = lights->leftIndicatorLit();
            wasRight = lights->rightIndicatorLit();
            EXPECT_EQ(glows(*left), wasLeft) << c.what;
            EXPECT_EQ(glows(*right), wasRight) << c.what;
        }
        EXPECT_EQ(leftOn, c.leftBlinks) << c.what;
        EXPECT_EQ(rightOn, c.rightBlinks) << c.what;
    }
    // Straightening up puts the indicator out at once.
    demand(0, 0, 1);
    // One frame is enough to light the indicator, and the assertion makes sure there is something
    // to put out.
    engine.frame(0.02);
    ASSERT_TRUE(lights->rightIndicatorLit());
    demand(0, 0, 0);
    engine.frame(0.02);
    EXPECT_FALSE(lights->rightIndicatorLit());
}
