#include <gtest/gtest.h>

#include <string>

#include "content/CockpitBuilder.h"
#include "driving/CameraController.h"
#include "driving/CockpitView.h"
#include "driving/LeftJoystickPlayerController.h"
#include "gameplay/GameManager.h"
#include "platform/core/InputState.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/TouchPad.h"
#include "support/SceneFixture.h"

using namespace br;

namespace {

struct Cockpit : ::testing::Test, test::SceneFixture {
    GameManager* gm = nullptr;

    void start(int bus) {
        gm = &loadGameplay(1, bus);
        auto* walker = gm->CharacterObj->getComponent<LeftJoystickPlayerController>();
        walker->getIn(*this->bus().findChild(LeftJoystickPlayerController::kDriveInTag));
        gm->ObjectiveOkBtnClick();
        advanceFrames(2);
    }
    SceneObject& bus() const { return *gm->selectedVehicle; }
    CockpitView& seat() const { return *bus().getComponent<CockpitView>(); }
    void toggleView() {
        CameraController::instance->CamBtnClick();
        advanceFrames(2);
    }
    const Camera* viewing() const { return RenderSettings::of(engine)->activeCamera(); }
};

TEST_F(Cockpit, EveryBusSeatsTheViewAtItsDriversEyeWithMirrorsThatLookBack) {
    const auto& fleet = test::shippedContent().fleet.buses;
    for (size_t i = 0; i < fleet.size(); ++i) {
        SCOPED_TRACE("bus " + std::to_string(i));
        start(static_cast<int>(i));
        CockpitView& view = seat();
        ASSERT_TRUE(view.eye);
        EXPECT_FALSE(view.cockpit->activeSelf()) << "the cockpit shows from outside";
        EXPECT_TRUE(RenderSettings::of(engine)->textureCameras().empty());

        toggleView();
        ASSERT_TRUE(view.eye->activeInHierarchy());
        EXPECT_TRUE(view.cockpit->activeInHierarchy());
        // The screen shows the driver's eye, never a mirror's picture.
        EXPECT_EQ(viewing(), view.eye->getComponent<Camera>());
        // At the driver's eye, inside the body, and the driver figure is not drawn over it.
        const Vector3 eye = bus().transform().inverseTransformPoint(view.eye->transform().position());
        const Vector3 expected = CockpitBuilder::eyeOf(fleet[i]);
        EXPECT_NEAR(glm::length(eye - expected), 0, 0.01f);
        const BoxCollider& hull = *bus().getComponent<BoxCollider>();
        const Vector3 fromHull = eye - hull.center();
        EXPECT_LT(std::abs(fromHull.x), hull.size().x / 2);
        EXPECT_LT(std::abs(fromHull.y), hull.size().y / 2);
        EXPECT_LT(std::abs(fromHull.z), hull.size().z / 2);
        const auto driverBody = view.driver->getComponentsInChildren<MeshRenderer>(true);
        ASSERT_FALSE(driverBody.empty()) << "the driver figure has nothing to hide";
        for (const MeshRenderer* body : driverBody)
            EXPECT_FALSE(body->enabled());

        // Two mirrors, one each side, painting flipped pictures of what is behind the bus.
        const auto mirrors = RenderSettings::of(engine)->textureCameras();
        ASSERT_EQ(mirrors.size(), 2u);
        const Vector3 forward = bus().transform().forward();
        float sides = 0;
        for (const Camera* mirror : mirrors) {
            EXPECT_TRUE(mirror->mirrored());
            EXPECT_LT(glm::dot(mirror->transform().forward(), forward), -0.9f);
            const Vector3 at = bus().transform().inverseTransformPoint(mirror->transform().position());
            EXPECT_GT(std::abs(at.x), fleet[i].tuning.widthM / 2) << "a mirror inside the body sees nothing";
            sides += at.x > 0 ? 1.0f : -1.0f;
        }
        EXPECT_EQ(sides, 0.0f) << "both mirrors on one side";

        // Back to the follow view: no cockpit, no mirror pictures, the driver drawn again.
        toggleView();
        EXPECT_FALSE(view.cockpit->activeSelf());
        EXPECT_TRUE(RenderSettings::of(engine)->textureCameras().empty());
        for (const MeshRenderer* body : driverBody)
            EXPECT_TRUE(body->enabled());
    }
}

TEST_F(Cockpit, ADragOrTheRightStickLooksRoundFromTheSeatAndTheViewSpringsBackWhenLetGo) {
    start(0);
    toggleView();
    CockpitView& view = seat();
    ASSERT_TRUE(view.lookPad);
    ASSERT_TRUE(view.lookPad->object().activeInHierarchy());
    const float straight = view.eye->transform().eulerAngles().y;

    // A finger on the free middle of the screen, dragged to the right over a few frames.
    ui().layout();
    Vector2 at = ui().screenPoint(0.5f, 0.62f);
    ui().pointerDown(4, at);
    for (int i = 0; i < 6; ++i) {
        at.x += 30;
        ui().pointerMove(4, at);
        advanceFrames(1);
    }
    EXPECT_GT(view.lookYaw(), 20.0f);
    EXPECT_LE(view.lookYaw(), CockpitView::kMaxLook);
    EXPECT_GT(Mathf::deltaAngle(straight, view.eye->transform().eulerAngles().y), 20.0f)
        << "the view turns right";
    // Held still, it stays turned (the pad hands on each move a frame later).
    advanceFrames(1);
    const float held = view.lookYaw();
    advance(0.5);
    EXPECT_NEAR(view.lookYaw(), held, 0.01f);

    ui().pointerUp(4, at);
    advance(1.5);
    EXPECT_NEAR(view.lookYaw(), 0, 0.5f);
    EXPECT_NEAR(Mathf::deltaAngle(straight, view.eye->transform().eulerAngles().y), 0, 0.5f);

    // A game controller's right stick, pushed left, turns the head left and holds it there; let go,
    // it comes back.
    engine.input().setAxis(InputAxes::kRightStickX, -0.5f);
    advance(1.5);
    EXPECT_NEAR(view.lookYaw(), -0.5f * CockpitView::kMaxLook, 0.5f);
    EXPECT_LT(Mathf::deltaAngle(straight, view.eye->transform().eulerAngles().y), -20.0f)
        << "the view turns left";
    engine.input().setAxis(InputAxes::kRightStickX, 0);
    advance(1.5);
    EXPECT_NEAR(view.lookYaw(), 0, 0.5f);

    // Leaving the seat puts the pad away, so the follow view's screen is the HUD's again.
    toggleView();
    EXPECT_FALSE(view.lookPad->object().activeSelf());
}

TEST_F(Cockpit, TheDashboardNeedleReadsTheSpeed) {
    start(0);
    toggleView();
    CockpitView& view = seat();
    Rigidbody& body = *bus().getComponent<Rigidbody>();
    for (float metresPerSecond : {0.0f, 10.0f, 25.0f}) {
        SCOPED_TRACE(metresPerSecond);
        body.setVelocity(bus().transform().forward() * metresPerSecond);
        advanceFrames(1);
        EXPECT_NEAR(view.needleKph(), metresPerSecond * 3.6f, 2.0f);
        // Upright at rest, a degree clockwise per km/h.
        const float turn = view.needle->transform().localEulerAngles().z;
        EXPECT_NEAR(Mathf::deltaAngle(turn, -view.needleKph()), 0, 0.5f);
    }
}

}  // namespace
