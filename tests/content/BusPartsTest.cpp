#include <gtest/gtest.h>

#include <string>

#include "driving/BusDoors.h"
#include "driving/BusLights.h"
#include "gameplay/EnvironmentInterectorController.h"
#include "gameplay/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/VehicleLook.h"
#include "platform/vehicle/TruckMobileControls.h"
#include "platform/vehicle/Vehicle.h"
#include "support/SceneFixture.h"

namespace br {
namespace {

// The buses of a level's gameplay scene, as the game builds them from the fleet file.
struct LevelBuses : test::SceneFixture {
    GameManager& gm = loadGameplay(3, 0);
};

TEST(BusParts, EveryBusHangsItsDoorsInItsBodysOpeningsAndWiresItsLamps) {
    LevelBuses level;
    ASSERT_FALSE(level.gm.PlayerBusses.empty());
    for (const Ref<SceneObject>& ref : level.gm.PlayerBusses) {
        ASSERT_TRUE(ref);
        SceneObject& bus = *ref;
        SCOPED_TRACE(bus.name());
        SceneObject* body = bus.findChild("Body");
        ASSERT_NE(body, nullptr);
        const MeshRenderer* renderer = body->getComponent<MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->vehicleLook());
        // The displays show the level being driven.
        EXPECT_EQ(renderer->vehicleLook()->routeNumber, 3);
        // The model's own leaves stay hidden: the door objects move instead.
        EXPECT_FALSE(renderer->drawsModelDoors());
        const VehicleLayout lay = VehicleLayout::of(*renderer->vehicleLook());

        const auto* interactor = bus.getComponent<EnvironmentInterectorController>();
        ASSERT_NE(interactor, nullptr);
        ASSERT_EQ(interactor->DoorAnimators.size(), lay.doors.size());
        for (size_t i = 0; i < lay.doors.size(); ++i) {
            const Animator* animator = interactor->DoorAnimators[i].get();
            ASSERT_NE(animator, nullptr);
            const SceneObject& door = animator->object();
            EXPECT_EQ(door.name(), i == 0 ? "FrontDoor" : "BackDoor");
            const float z = door.transform().localPosition().z;
            EXPECT_GT(z, lay.doors[i].zBack) << door.name();
            EXPECT_LT(z, lay.doors[i].zFront) << door.name();
            const BusDoors* leaves = door.getComponent<BusDoors>();
            ASSERT_NE(leaves, nullptr) << door.name() << " has nothing to swing its leaves";
            EXPECT_EQ(leaves->leaves.size(), 2u);
        }

        // Every passenger's path ends on a seat of the body.
        EXPECT_FALSE(interactor->PassengerPaths.empty());
        for (const Ref<SceneObject>& path : interactor->PassengerPaths) {
            ASSERT_TRUE(path && path->childCount() > 0);
            const Vector3 end = path->child(path->childCount() - 1)->transform().localPosition();
            bool seated = false;
            for (const Vector2& pair : lay.seatPairs)
                seated |=
                    std::abs(end.x - pair.x) < lay.seatPairWidth / 2 && std::abs(end.z - pair.y) < 0.01f;
            EXPECT_TRUE(seated) << path->name() << " ends off every seat";
        }

        const BusLights* lights = bus.getComponent<BusLights>();
        ASSERT_NE(lights, nullptr);
        EXPECT_EQ(lights->brakeLamps.size(), 2u);
        EXPECT_EQ(lights->leftIndicators.size(), 2u);
        EXPECT_EQ(lights->rightIndicators.size(), 2u);
        // The game still finds the lamps its brake button switches.
        EXPECT_NE(bus.findDescendant("backlights"), nullptr);
    }
}

TEST(BusParts, TheTrucksTailLampsLightWithItsBrake) {
    test::SceneFixture game;
    game.loadGameplay(4, 0);
    SceneObject* truck = game.engine.find("AnimalTruck");
    ASSERT_NE(truck, nullptr);
    BusLights* lights = truck->getComponent<BusLights>();
    Vehicle* vehicle = truck->getComponent<Vehicle>();
    ASSERT_TRUE(lights && vehicle);
    ASSERT_EQ(lights->brakeLamps.size(), 2u);
    EXPECT_EQ(lights->leftIndicators.size(), 1u);
    EXPECT_EQ(lights->rightIndicators.size(), 1u);
    for (const Ref<MeshRenderer>& lamp : lights->brakeLamps) {
        ASSERT_TRUE(lamp);
        // On the rear crossmember, at the back of the 9 m truck.
        EXPECT_LT(lamp->transform().localPosition().z, -4.4f);
    }
    // The truck's own controls, as the BRAKE button works them.
    TruckMobileControls* controls = truck->getComponent<TruckMobileControls>();
    ASSERT_NE(controls, nullptr);
    // Under way first: at a stand the brake button backs the truck up instead.
    controls->press(MobileButton::Gas);
    game.advance(2);
    controls->release(MobileButton::Gas);
    ASSERT_GT(vehicle->speedKmh(), 5.0f) << "the truck never got under way";
    controls->press(MobileButton::Brake);
    game.advance(0.1);
    EXPECT_TRUE(lights->brakeLampsLit());
    controls->release(MobileButton::Brake);
    game.advance(0.1);
    EXPECT_FALSE(lights->brakeLampsLit());
}

TEST(BusParts, OpeningTheDoorsAtAStopSwingsTheLeavesOut) {
    LevelBuses level;
    SceneObject& bus = *level.gm.PlayerBusses.front();
    const auto* interactor = bus.getComponent<EnvironmentInterectorController>();
    ASSERT_TRUE(interactor && !interactor->DoorAnimators.empty());
    // As the game opens them at a stop.
    for (const Ref<Animator>& door : interactor->DoorAnimators)
        door->setBool("isOpen", true);
    bus.setActive(true);
    level.advance(1.5);
    for (const Ref<Animator>& door : interactor->DoorAnimators)
        for (const BusDoors::Leaf& leaf : door->object().getComponent<BusDoors>()->leaves) {
            // Each leaf's far edge has swung out of the side (+x, the kerb).
            const Vector3 along = leaf.hinge->transform().localRotation() * Vector3{0, 0, 1};
            EXPECT_GT(std::abs(along.x), 0.9f) << door->object().name();
            const Vector3 farEdge = leaf.hinge->transform().localRotation() *
                                    Vector3{0, 0, -leaf.hinge->transform().localPosition().z};
            EXPECT_GT(farEdge.x, 0.3f) << door->object().name() << " opens into the bus";
        }
}

}  // namespace
}  // namespace br
