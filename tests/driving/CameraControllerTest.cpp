#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "driving/CameraController.h"
#include "driving/ChaseFraming.h"
#include "driving/SmoothFollow1.h"
#include "gameplay/SavedKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "support/Advance.h"

using namespace br;
using br::test::advanceFrames;

namespace {

// A bus with its "campos" set of six anchors, a follow camera and the controller.
struct CameraRig : ::testing::Test {
    Engine engine;
    SceneObject& bus = engine.createObject("Bus");
    SceneObject& campos = engine.createObject("campos", &bus);
    SceneObject& followCam = engine.createObject("FollowCam");
    SmoothFollow1& smooth = followCam.addComponent<SmoothFollow1>();
    CameraController& cams = engine.createObject("Cameras").addComponent<CameraController>();

    void SetUp() override {
        for (int i = 0; i < 6; ++i)
            engine.createObject("anchor" + std::to_string(i), &campos);
        cams.smooth = &smooth;
        cams.SetDefaultCam(&bus);
    }
    SceneObject* anchor(size_t i) { return campos.child(i); }
};

}  // namespace

TEST_F(CameraRig, DefaultCamTakesTheBusAnchorsWithoutSwitchingCameras) {
    anchor(1)->setActive(false);
    cams.SetDefaultCam(&bus);
    EXPECT_EQ(cams.campositions.get(), &campos);
    EXPECT_EQ(smooth.target.get(), anchor(0));
    EXPECT_FLOAT_EQ(smooth.distance, CameraController::kFollowDistance);
    EXPECT_FLOAT_EQ(smooth.height, CameraController::kFollowHeight);
    EXPECT_TRUE(followCam.activeSelf());
    EXPECT_FALSE(anchor(1)->activeSelf());
    EXPECT_EQ(CameraController::instance.get(), &cams);
}

TEST_F(CameraRig, CameraButtonTogglesInsideAndBackToTheFollowLens) {
    cams.SetDoorCam();
    EXPECT_FLOAT_EQ(smooth.distance, 0.5f);
    cams.CamBtnClick();
    EXPECT_EQ(cams.camnum, 1);
    EXPECT_FALSE(followCam.activeSelf());
    EXPECT_TRUE(anchor(1)->activeSelf());
    cams.CamBtnClick();
    EXPECT_EQ(cams.camnum, 0);
    EXPECT_TRUE(followCam.activeSelf());
    EXPECT_FALSE(anchor(1)->activeSelf());
    EXPECT_EQ(smooth.target.get(), anchor(0));
    EXPECT_FLOAT_EQ(smooth.distance, CameraController::kFollowDistance);
    EXPECT_FLOAT_EQ(smooth.height, CameraController::kFollowHeight);
}

TEST_F(CameraRig, DoorViewFromInsideReturnsInsideOnReset) {
    cams.CamBtnClick();  // inside
    cams.SetDoorCam();
    EXPECT_TRUE(followCam.activeSelf());
    EXPECT_FALSE(anchor(1)->activeSelf());
    EXPECT_EQ(smooth.target.get(), anchor(5));
    EXPECT_EQ(cams.camnum, 1);
    cams.ResetCamPosition();
    EXPECT_FALSE(followCam.activeSelf());
    EXPECT_TRUE(anchor(1)->activeSelf());
}

TEST_F(CameraRig, ResetFromTheDoorViewRestoresTheFollowView) {
    cams.SetDoorCam();
    cams.ResetCamPosition();
    EXPECT_EQ(smooth.target.get(), anchor(0));
    EXPECT_FLOAT_EQ(smooth.distance, CameraController::kFollowDistance);
    EXPECT_TRUE(followCam.activeSelf());
}

TEST_F(CameraRig, OnLevelSixTheInsideViewShowsOnlyTheSelectedBusSandstorm) {
    std::vector<SceneObject*> storms;
    for (int i = 0; i < 3; ++i) {
        storms.push_back(&engine.createObject("storm" + std::to_string(i)));
        storms.back()->setActive(false);
        cams.sandStorm.push_back(storms.back());
    }
    engine.settings().setInt(SavedKeys::kLevelNo, 6);
    engine.settings().setInt(SavedKeys::kSelectedBus, 2);
    cams.CamBtnClick();
    EXPECT_FALSE(storms[0]->activeSelf());
    EXPECT_FALSE(storms[1]->activeSelf());
    EXPECT_TRUE(storms[2]->activeSelf());
    cams.CamBtnClick();  // back to the follow view: the storm stays
    EXPECT_TRUE(storms[2]->activeSelf());

    engine.settings().setInt(SavedKeys::kSelectedBus, 9);  // no such bus: nothing, no crash
    cams.CamBtnClick();
}

TEST_F(CameraRig, ABusWithoutAnchorsIsLoggedNotACrash) {
    SceneObject& bare = engine.createObject("BareBus");
    engine.createObject("campos", &bare);
    LogCapture log;
    cams.SetDefaultCam(&bare);
    cams.SetDoorCam();
    cams.CamBtnClick();
    cams.ResetCamPosition();
    EXPECT_TRUE(log.contains(LogLevel::Warning, "campos"));
}

TEST_F(CameraRig, ShowcaseOrbitTurnsTheShowcaseAnchorEachFrameUntilAnotherView) {
    cams.RotateCam(&bus);
    EXPECT_TRUE(cams.rotatecam);
    EXPECT_EQ(smooth.target.get(), anchor(4));
    advanceFrames(engine, 11, 0.1);  // the first frame only schedules the orbit
    EXPECT_NEAR(anchor(4)->transform().eulerAngles().y, 35.0f, 4.0f);
    cams.SetDefaultCam(&bus);
    float stopped = anchor(4)->transform().eulerAngles().y;
    advanceFrames(engine, 5, 0.1);
    EXPECT_FLOAT_EQ(anchor(4)->transform().eulerAngles().y, stopped);
}

TEST(SmoothFollow, ClosesFivePercentOfHeadingAndHeightPerFrameAtSixtyFrames) {
    Engine engine;
    SceneObject& target = engine.createObject("target");
    target.transform().setEulerAngles({0, 90, 0});
    SceneObject& cam = engine.createObject("cam");
    auto& follow = cam.addComponent<SmoothFollow1>();
    follow.target = &target;
    engine.frame(1.0 / 60);  // first-frame
    cam.transform().setPosition({0, 0, -15});
    cam.transform().setEulerAngles({0, 0, 0});
    engine.frame(1.0 / 60);
    // Heading 0 -> 90 at 5 %: 4.5 degrees; height 0 -> 5 at 5 %: 0.25.
    Vector3 p = cam.transform().position();
    EXPECT_NEAR(p.y, 0.25f, 1e-3f);
    float heading = std::atan2(-p.x, -p.z) * Mathf::kRad2Deg;  // camera sits behind along the heading
    EXPECT_NEAR(heading, 4.5f, 0.05f);
    EXPECT_NEAR(std::hypot(p.x, p.z), 15.0f, 1e-3f);
}

TEST(SmoothFollow, SwitchRequestCyclesAlternativesAndIsDroppedWhenThereAreNone) {
    Engine engine;
    SceneObject& a = engine.createObject("a");
    SceneObject& b = engine.createObject("b");
    SceneObject& cam = engine.createObject("cam");
    auto& follow = cam.addComponent<SmoothFollow1>();
    follow.target = &a;
    engine.frame(0.02);

    follow.CamBtn();
    Vector3 before = cam.transform().position();
    engine.frame(0.02);
    EXPECT_EQ(follow.target.get(), &a);
    EXPECT_FALSE(follow.cameraSwitch);
    EXPECT_EQ(cam.transform().position(), before);

    follow.cameraSwitchView = {&a, &b};
    follow.CamBtn();
    engine.frame(0.02);
    EXPECT_EQ(follow.target.get(), &b);  // the first request selects element 1
    follow.CamBtn();
    engine.frame(0.02);
    EXPECT_EQ(follow.target.get(), &a);
    EXPECT_EQ(follow.Switch, 0);
}

// A target driving round a bend, to either side, and straight on: the follow camera looks ahead
// of it into the bend (its view turned from the target towards where the target is going) rather
// than back at it, and on the straight it looks straight along the road.
TEST(SmoothFollow, LooksIntoTheBendAheadOfItsTarget) {
    struct Case {
        float yawRate;  // degrees per second, positive to the right
        const char* what;
    };
    for (const Case c :
         {Case{30, "a right-hand bend"}, Case{-30, "a left-hand bend"}, Case{0, "a straight"}}) {
        SCOPED_TRACE(c.what);
        Engine engine;
        SceneObject& target = engine.createObject("target");
        target.addComponent<ChaseFraming>().lookAhead = 8;
        SceneObject& cam = engine.createObject("cam");
        auto& follow = cam.addComponent<SmoothFollow1>();
        follow.target = &target;
        follow.distance = 9.2f;
        follow.height = 2.36f;
        const float dt = 1.0f / 60, speed = 10;
        float heading = 0;
        for (int frame = 0; frame < 180; ++frame) {
            heading += c.yawRate * dt;
            target.transform().setPositionAndRotation(
                target.transform().position() + Quat::euler(0, heading, 0) * Vec3::forward * (speed * dt),
                Quat::euler(0, heading, 0));
            engine.frame(dt);
        }
        const Vector3 toTarget = target.transform().position() - cam.transform().position();
        const float bearing = std::atan2(toTarget.x, toTarget.z) * Mathf::kRad2Deg;
        const float view = cam.transform().eulerAngles().y;
        const float intoBend = Mathf::deltaAngle(bearing, view);  // positive: turned right of the target
        const float behind = Mathf::deltaAngle(view, heading);    // how far the view lags the heading
        if (c.yawRate == 0) {
            EXPECT_NEAR(intoBend, 0, 0.5f);
            EXPECT_NEAR(behind, 0, 0.5f);
            continue;
        }
        EXPECT_GT(intoBend * c.yawRate, 0) << "the camera looks back at the target, not into the bend";
        EXPECT_GT(std::abs(intoBend), 3.0f);
        EXPECT_LT(std::abs(behind), std::abs(Mathf::deltaAngle(bearing, heading)))
            << "the view lags the target's heading as much as the target's bearing does";
    }
}

// The player's camera distance scales the chase view as soon as it is applied, out-of-range
// values take the nearest end of the slider, and the door view keeps its own lens throughout.
TEST_F(CameraRig, CameraDistanceScalesOnlyTheChaseView) {
    struct Case {
        int32_t percent;
        float scale;
    };
    for (const Case c : {Case{100, 1.0f}, Case{80, 0.8f}, Case{130, 1.3f}, Case{20, 0.8f}, Case{400, 1.3f}}) {
        SCOPED_TRACE(c.percent);
        engine.settings().setInt(SavedKeys::kCameraDistance, 100);
        cams.SetDefaultCam(&bus);
        engine.settings().setInt(SavedKeys::kCameraDistance, c.percent);
        // Moved during play: the view follows once the slider asks.
        EXPECT_FLOAT_EQ(smooth.distanceScale, 1.0f);
        cams.applySettings();
        EXPECT_FLOAT_EQ(smooth.distanceScale, c.scale);
        cams.SetDoorCam();
        cams.applySettings();
        EXPECT_FLOAT_EQ(smooth.distanceScale, 1.0f);
        EXPECT_FLOAT_EQ(smooth.distance, CameraController::kDoorDistance);
        cams.ResetCamPosition();
        EXPECT_FLOAT_EQ(smooth.distanceScale, c.scale);
    }
    // Read again whenever the chase view is set up, with no call from the slider.
    engine.settings().setInt(SavedKeys::kCameraDistance, 90);
    cams.CamBtnClick();
    cams.CamBtnClick();
    EXPECT_FLOAT_EQ(smooth.distanceScale, 0.9f);
}

// The scale moves the camera along its whole offset, the vehicle's framing included, so a longer
// view of a big bus keeps the same picture, only smaller.
TEST(SmoothFollow, DistanceScaleStretchesTheWholeOffsetFramingIncluded) {
    for (const float scale : {0.8f, 1.3f}) {
        SCOPED_TRACE(scale);
        auto settled = [](float s) {
            Engine engine;
            SceneObject& target = engine.createObject("target");
            target.transform().setPosition({3, 1, 4});
            ChaseFraming& framing = target.addComponent<ChaseFraming>();
            framing.extraDistance = 2;
            framing.extraHeight = 1;
            auto& follow = engine.createObject("cam").addComponent<SmoothFollow1>();
            follow.target = &target;
            follow.distance = 20;
            follow.height = 5;
            follow.distanceScale = s;
            advanceFrames(engine, 300, 1.0 / 60);
            return follow.transform().position() - target.transform().position();
        };
        const Vector3 usual = settled(1), scaled = settled(scale);
        EXPECT_NEAR(usual.z, -22, 1e-2f);
        EXPECT_NEAR(usual.y, 6, 1e-2f);
        EXPECT_NEAR(scaled.z, usual.z * scale, 1e-2f);
        EXPECT_NEAR(scaled.y, usual.y * scale, 1e-2f);
    }
}

// A bus driving into a steady bend, moved by 50 Hz physics steps as the real one is, shown at 60
// and at 30 frames a second: the view swings round after it, lagging its heading by a few degrees
// (the same lag at either rate), and turns smoothly frame after frame, without the judder of the
// steps it is moved by.
TEST(SmoothFollow, SwingsRoundBehindATurningBusSmoothlyAtSixtyAndThirtyFrames) {
    struct Run {
        float lag = 0;       // degrees the view trails the bus's heading at the end
        float roughest = 0;  // largest change of the view's turn rate from one frame to the next, degrees
        float stepped = 0;   // the same for the bus's own heading
    };
    auto drive = [](double frameStep) {
        Engine engine;
        SceneObject& bus = engine.createObject("bus");
        bus.addComponent<ChaseFraming>().lookAhead = ChaseFraming::kChaseLookAhead;
        auto& follow = engine.createObject("cam").addComponent<SmoothFollow1>();
        follow.target = &bus;
        follow.distance = CameraController::kFollowDistance;
        follow.height = CameraController::kFollowHeight;
        constexpr double kPhysicsStep = 0.02;
        constexpr float kSpeed = 12, kYawRate = 25;  // m/s, degrees per second to the right
        float heading = 0;
        double time = 0;
        long steps = 0;
        Run run;
        float lastView = 0, lastTurn = 0, lastHeading = 0, lastHeadingTurn = 0;
        const int frames = static_cast<int>(6.0 / frameStep);
        for (int frame = 0; frame < frames; ++frame) {
            time += frameStep;
            // The bus moves only on whole physics steps; the first second is straight.
            for (; (steps + 1) * kPhysicsStep <= time + 1e-9; ++steps) {
                if (steps * kPhysicsStep >= 1.0) heading += kYawRate * static_cast<float>(kPhysicsStep);
                bus.transform().setPositionAndRotation(
                    bus.transform().position() + Quat::euler(0, heading, 0) * Vec3::forward *
                                                     (kSpeed * static_cast<float>(kPhysicsStep)),
                    Quat::euler(0, heading, 0));
            }
            engine.frame(frameStep);
            const Vector3 back = bus.transform().position() - follow.transform().position();
            const float view = std::atan2(back.x, back.z) * Mathf::kRad2Deg;
            const float turn = Mathf::deltaAngle(lastView, view), headingTurn = heading - lastHeading;
            if (time > 2.0) {
                run.roughest = std::max(run.roughest, std::abs(turn - lastTurn));
                run.stepped = std::max(run.stepped, std::abs(headingTurn - lastHeadingTurn));
            }
            lastView = view;
            lastTurn = turn;
            lastHeading = heading;
            lastHeadingTurn = headingTurn;
            run.lag = Mathf::deltaAngle(view, heading);
        }
        return run;
    };
    const Run sixty = drive(1.0 / 60), thirty = drive(1.0 / 30);
    for (const Run& run : {sixty, thirty}) {
        EXPECT_GT(run.lag, 2.0f) << "the view turns with the bus, not after it";
        EXPECT_LT(run.lag, 15.0f) << "the view falls far behind the bus in the bend";
        EXPECT_LT(run.roughest, run.stepped * 0.25f) << "the view judders with the physics steps";
    }
    EXPECT_NEAR(sixty.lag, thirty.lag, 1.0f);
}

// Back from the door view or the inside view, the chase view cuts in behind the bus at once
// instead of swinging round from the other view's heading through whatever stands beside it.
TEST_F(CameraRig, TheChaseViewCutsInBehindTheBusFromTheDoorAndTheInsideViews) {
    struct Case {
        const char* from;
        void (*leave)(CameraController&);
        void (*back)(CameraController&);
    };
    const Case cases[] = {
        {"the door view", [](CameraController& c) { c.SetDoorCam(); },
         [](CameraController& c) { c.ResetCamPosition(); }},
        {"the inside view", [](CameraController& c) { c.CamBtnClick(); },
         [](CameraController& c) { c.CamBtnClick(); }},
    };
    anchor(5)->transform().setPositionAndRotation({8, 1.9f, 9}, Quat::euler(0, -120, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        bus.transform().setEulerAngles({0, 0, 0});
        c.leave(cams);
        advanceFrames(engine, 60, 1.0 / 60);
        // The bus turns while the other view shows.
        bus.transform().setEulerAngles({0, 90, 0});
        c.back(cams);
        advanceFrames(engine, 1, 1.0 / 60);
        const Vector3 offset = followCam.transform().position() - anchor(0)->transform().position();
        EXPECT_NEAR(offset.x, -CameraController::kFollowDistance, 0.01f);
        EXPECT_NEAR(offset.z, 0, 0.01f);
        EXPECT_NEAR(offset.y, CameraController::kFollowHeight, 0.01f);
    }
}
