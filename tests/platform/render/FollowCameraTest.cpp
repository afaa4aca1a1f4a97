/*
 * Checks where a follow camera comes to rest and how it gets there. One case runs many frames
 * until the position has converged and compares it with a worked-out point; the other steps single
 * frames, since partial movement shows only before the camera settles. Both go through a real
 * engine, so the camera moves by its normal frame update.
 */
#include "platform/render/FollowCamera.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "support/Advance.h"

namespace br {
namespace {

using test::advanceFrames;

TEST(FollowCamera, SettlesBehindAndAboveItsTargetLookingAtIt) {
    Engine engine;
    auto& bus = engine.createObject("bus");
    bus.transform().setPosition({10, 0, 20});
    bus.transform().setEulerAngles({0, 90, 0});  // facing +x
    auto& camObj = engine.createObject("cam");
    camObj.addComponent<Camera>();
    auto& follow = camObj.addComponent<FollowCamera>();
    follow.setTarget(&bus);
    follow.distance = 9.2f;
    follow.height = 2.36f;
    advanceFrames(engine, 600, test::kDisplayFrameStep);
    const Vector3 p = camObj.transform().position();
    // A yaw of 90 makes the target face +x, so behind it means a smaller x: 10 - 9.2 = 0.8, while
    // z stays 20.
    EXPECT_NEAR(p.x, 10 - 9.2f, 1e-2f);
    EXPECT_NEAR(p.y, 2.36f, 1e-2f);
    EXPECT_NEAR(p.z, 20, 1e-2f);
    const Vector3 toBus = normalized(bus.transform().position() - p);
    EXPECT_NEAR(glm::dot(camObj.transform().forward(), toBus), 1, 1e-4f);
    ASSERT_NE(follow.camera(), nullptr);
    follow.camera()->setFarClipPlane(350);
    EXPECT_FLOAT_EQ(camObj.getComponent<Camera>()->farClipPlane(), 350);
}

TEST(FollowCamera, DampingMovesPartWayEachFrameAndPauseFreezesIt) {
    Engine engine;
    auto& bus = engine.createObject("bus");
    auto& camObj = engine.createObject("cam");
    auto& follow = camObj.addComponent<FollowCamera>();
    follow.setTarget(&bus);
    // Starts from the rest position, so the movement in the next frame comes from the target's
    // jump alone.
    follow.snap();
    bus.transform().setPosition({0, 10, 0});
    engine.frame(0.1);
    const float y1 = camObj.transform().position().y;
    EXPECT_GT(y1, follow.height);
    EXPECT_LT(y1, 10 + follow.height);
    engine.setTimeScale(0);
    engine.frame(0.1);
    EXPECT_FLOAT_EQ(camObj.transform().position().y, y1);
}

}  // namespace
}  // namespace br
