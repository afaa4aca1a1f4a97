#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "art/MeshLibrary.h"
#include "driving/CameraController.h"
#include "driving/SmoothFollow1.h"
#include "driving/StartAtTheWheel.h"
#include "gameplay/GameManager.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SceneWalk.h"
#include "support/IdDepthRaster.h"
#include "support/SceneFixture.h"

using namespace br;

namespace {

constexpr test::IdDepthRaster::Id kRoad = 1, kBus = 2, kSolid = 3;

// The picture the active camera shows, as road, the bus and other solid boxes: the road's own
// triangles, the bus's hull and every other solid box collider (buildings, props, gates).
test::IdDepthRaster pictureOf(const Engine& engine, const SceneObject& bus, int width, int height) {
    const Camera* eye = RenderSettings::of(engine)->activeCamera();
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    test::IdDepthRaster picture(width, height, eye->projectionMatrix(aspect) * eye->viewMatrix());
    MeshLibrary meshes;
    for (const MeshRenderer* r : activeComponents<MeshRenderer>(engine)) {
        const auto material = r->sharedMaterial();
        if (r->meshKind() != MeshKind::Ribbon || !material || material->name() != "Road") continue;
        const Matrix4 world = r->transform().localToWorldMatrix();
        for (const ModelPart& part : meshes.primitive(r->meshKind(), r->size()).parts) {
            const auto& v = part.mesh.vertices;
            const auto& i = part.mesh.indices;
            for (size_t t = 0; t + 2 < i.size(); t += 3)
                picture.triangle(Vector3(world * Vector4(v[i[t]].position, 1)),
                                 Vector3(world * Vector4(v[i[t + 1]].position, 1)),
                                 Vector3(world * Vector4(v[i[t + 2]].position, 1)), kRoad);
        }
    }
    for (const BoxCollider* box : activeComponents<BoxCollider>(engine)) {
        if (box->isTrigger()) continue;
        const Rigidbody* body = box->object().getComponentInParent<Rigidbody>();
        const bool own = body && &body->object() == &bus;
        picture.box(box->transform().localToWorldMatrix(), box->center(), box->size(), own ? kBus : kSolid);
    }
    return picture;
}

struct Framing {
    // Share of the picture's height the bus spans, 0..1.
    float busHeight = 0;
    // Share of the picture that is road above the bus's roof.
    float roadAhead = 0;
};

Framing framingOf(const test::IdDepthRaster& picture) {
    const auto [top, bottom] = picture.rows(kBus);
    if (top < 0) return {};
    const float pixels = static_cast<float>(picture.width() * picture.height());
    return {static_cast<float>(bottom - top + 1) / static_cast<float>(picture.height()),
            static_cast<float>(picture.countAbove(kRoad, top)) / pixels};
}

struct ChaseOnTheStraight : test::SceneFixture, ::testing::Test {
    ChaseOnTheStraight() : test::SceneFixture(test::kDisplayFrameStep) {}

    // Level 1 with bus `bus` (0: the usual one), driven off hands-free as the quick start does, for `frames`
    // frames at 60 a second: on the long straight out of the start, the camera settled behind.
    SceneObject& cruise(int frames, int bus = 0, int32_t cameraDistance = kCameraDistanceDefault) {
        settings().setInt(SavedKeys::kCameraDistance, cameraDistance);
        if (!find("StartAtTheWheel")) {
            SceneObject& quick = engine.createObject("StartAtTheWheel");
            quick.addComponent<StartAtTheWheel>().cruise = true;
            engine.keepAlive(quick);
        }
        GameManager& gm = loadGameplay(1, bus);
        advanceFrames(frames);
        return *gm.selectedVehicle;
    }
};

}  // namespace

// On level 1's straight the chase view frames each bus of the garage small enough to see where
// it is going: the bus spans about a fifth of the picture's height and the road ahead shows past
// its roof. A camera low and close behind (the bus a third of the picture or more) shows much less
// of that road.
TEST_F(ChaseOnTheStraight, EachBusTakesAFifthOfThePictureAndTheRoadShowsPastItsRoof) {
    const int buses = static_cast<int>(test::shippedContent().fleet.buses.size());
    for (int bus = 0; bus < buses; ++bus) {
        SCOPED_TRACE("bus " + std::to_string(bus));
        SceneObject& vehicle = cruise(400, bus);
        const Camera* eye = RenderSettings::of(engine)->activeCamera();
        ASSERT_TRUE(eye);
        ASSERT_EQ(eye->object().name(), "BusCamera");
        const Framing seen = framingOf(pictureOf(engine, vehicle, 320, 180));
        EXPECT_GT(seen.busHeight, 0.14f);
        EXPECT_LT(seen.busHeight, 0.30f);
        EXPECT_GT(seen.roadAhead, 0.005f) << "the bus spans " << seen.busHeight << " of the height";
    }
}

// The player's camera distance moves the view out or in: the bus shows smaller at 130 % and larger
// at 80 % than at the usual distance, and even at the nearest the road shows past its roof.
TEST_F(ChaseOnTheStraight, TheCameraDistanceSettingMovesTheViewOutAndIn) {
    std::vector<Framing> seen;
    for (const int32_t percent : {80, 100, 130}) {
        SceneObject& vehicle = cruise(400, 0, percent);
        seen.push_back(framingOf(pictureOf(engine, vehicle, 320, 180)));
    }
    EXPECT_GT(seen[0].busHeight, seen[1].busHeight * 1.1f);
    EXPECT_LT(seen[2].busHeight, seen[1].busHeight * 0.9f);
    EXPECT_GT(seen[0].roadAhead, 0.005f);
}

// The truck's chase view takes the camera distance too, both as its level starts and when the
// player moves the slider while driving (the settings menu asks the camera controller to apply it).
TEST_F(ChaseOnTheStraight, TheTrucksChaseViewTakesTheCameraDistance) {
    auto reach = [&] {
        const Camera* eye = RenderSettings::of(engine)->activeCamera();
        const auto* chase = eye ? eye->object().getComponent<SmoothFollow1>() : nullptr;
        EXPECT_TRUE(chase && eye->object().name() == "TruckCamera");
        if (!chase || !chase->target) return 0.0f;
        const Vector3 d = eye->transform().position() - chase->target->transform().position();
        return std::hypot(d.x, d.z);
    };
    std::vector<float> seen;
    for (const int32_t percent : {100, 130}) {
        settings().setInt(SavedKeys::kCameraDistance, percent);
        loadGameplay(4, 0);
        advance(12);
        seen.push_back(reach());
    }
    EXPECT_NEAR(seen[1], seen[0] * 1.3f, seen[0] * 0.05f);
    ASSERT_TRUE(CameraController::instance);
    settings().setInt(SavedKeys::kCameraDistance, 80);
    CameraController::instance->applySettings();
    advance(2);
    EXPECT_NEAR(reach(), seen[0] * 0.8f, seen[0] * 0.05f);
}
