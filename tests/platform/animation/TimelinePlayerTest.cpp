/*
 * Checks that a timeline plays for its duration in game time, moving an object through pose keys
 * and switching another on and off. Playing starts when the player's object is switched on or the
 * player is enabled, and begins at time zero. The fixture sets up two cameras, a rig and a cut
 * scene that starts switched off, and tests switch these on and advance the engine. The last tests
 * cover which camera has the view and how a pose is sampled between keys.
 */
#include "platform/animation/TimelinePlayer.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/CinematicCamera.h"
#include "platform/render/RenderSettings.h"
#include "support/Advance.h"

namespace br {
namespace {

using test::advance;

struct CutScene {
    Engine engine;
    RenderSettings render{engine};
    SceneObject& busCam = engine.createObject("busCam");
    SceneObject& rig = engine.createObject("cinematicCam");
    SceneObject& scene = engine.createObject("cutScene");
    SceneObject& prop = engine.createObject("prop", &scene);
    TimelinePlayer* timeline = nullptr;

    CutScene() {
        // The higher depth gives this camera the view when the two are compared by depth alone.
        busCam.addComponent<Camera>().setDepth(5);
        rig.addComponent<Camera>();
        rig.addComponent<CinematicCamera>();
        rig.setActive(false);
        // Switched off before the player is added, so nothing plays until a test switches the
        // scene on.
        scene.setActive(false);
        timeline = &scene.addComponent<TimelinePlayer>();
        // Equal to the time of the last pose key, so the rig finishes exactly on that key.
        timeline->setDuration(4);
        timeline->addPoseTrack({&rig,
                                {{4, {10, 2, 0}, {0, 90, 0}},  // out of order on purpose
                                 {0, {0, 2, 0}, {0, 0, 0}},
                                 {2, {0, 2, 10}, {0, 0, 0}, KeyInterpolation::Step}}});
        // The prop is on between 1 s and 3 s of timeline time.
        timeline->addActivationTrack({&prop, 1, 3});
    }
    Vector3 rigAt() const { return rig.transform().position(); }
};

TEST(TimelinePlayer, PlaysForItsDurationMovingTheRigThroughItsKeys) {
    CutScene c;
    c.scene.setActive(true);
    c.rig.setActive(true);
    EXPECT_TRUE(c.timeline->isPlaying());
    EXPECT_NEAR(c.rigAt().z, 0, 1e-4f);
    // 1.1 s of the 2 s between the keys at z 0 and z 10, moving evenly: 10 * 1.1 / 2 = 5.5.
    advance(c.engine, 1.1);
    EXPECT_NEAR(c.rigAt().z, 5.5f, 1e-3f);  // between the first two keys
    EXPECT_TRUE(c.prop.activeSelf());
    advance(c.engine, 1.4);
    // The key at 2 s steps: its pose holds until the last key.
    EXPECT_NEAR(c.rigAt().z, 10, 1e-3f);
    EXPECT_NEAR(c.rigAt().x, 0, 1e-3f);
    // 3.1 s: past the prop's span but not yet past the duration.
    advance(c.engine, 0.6);
    EXPECT_FALSE(c.prop.activeSelf());
    EXPECT_FALSE(c.timeline->done());
    // 4.1 s in all, yet the time stops at 4 and the rig keeps the last key's pose.
    advance(c.engine, 1);
    EXPECT_TRUE(c.timeline->done());
    EXPECT_FALSE(c.timeline->isPlaying());
    EXPECT_FLOAT_EQ(c.timeline->currentTime(), 4);
    EXPECT_NEAR(c.rigAt().x, 10, 1e-3f);
    EXPECT_NEAR(c.rig.transform().eulerAngles().y, 90, 1e-2f);
}

TEST(TimelinePlayer, RunsInGameTime) {
    CutScene c;
    c.scene.setActive(true);
    c.engine.setTimeScale(0);
    advance(c.engine, 2);
    EXPECT_FLOAT_EQ(c.timeline->currentTime(), 0);
    // Half of what follows would be wrong in real time: 1 s at double scale must read 2 s, with
    // nothing added by the frozen 2 s before.
    c.engine.setTimeScale(2);
    advance(c.engine, 1);
    EXPECT_NEAR(c.timeline->currentTime(), 2, 1e-3f);
}

TEST(TimelinePlayer, DisabledPlayerWaitsAndEnablingOrReswitchingPlaysFromZero) {
    CutScene c;
    c.timeline->setEnabled(false);
    c.scene.setActive(true);
    advance(c.engine, 1);
    EXPECT_FALSE(c.timeline->isPlaying());
    EXPECT_FLOAT_EQ(c.timeline->currentTime(), 0);
    c.timeline->setEnabled(true);
    EXPECT_TRUE(c.timeline->isPlaying());
    advance(c.engine, 4.1);
    EXPECT_TRUE(c.timeline->done());
    // Switching off and on again makes a finished timeline start over, with no reset call.
    c.scene.setActive(false);
    c.scene.setActive(true);
    EXPECT_FALSE(c.timeline->done());
    EXPECT_FLOAT_EQ(c.timeline->currentTime(), 0);
}

TEST(TimelinePlayer, CinematicCameraTakesTheViewOnlyWhileItsObjectIsOn) {
    CutScene c;
    Camera* bus = c.busCam.getComponent<Camera>();
    Camera* cine = c.rig.getComponent<Camera>();
    EXPECT_EQ(c.render.activeCamera(), bus);
    c.rig.setActive(true);
    EXPECT_EQ(c.render.activeCamera(), cine);  // despite the bus camera's higher depth
    // The rig's plain Camera is still on, but without this component it loses to the bus camera on
    // depth.
    c.rig.getComponent<CinematicCamera>()->setEnabled(false);
    EXPECT_EQ(c.render.activeCamera(), bus);
    c.rig.getComponent<CinematicCamera>()->setEnabled(true);
    c.rig.setActive(false);
    EXPECT_EQ(c.render.activeCamera(), bus);
}

TEST(TimelinePlayer, SampleHoldsOutsideTheKeysAndEasesSmoothKeys) {
    // Sampling reads just the keys, so the track needs no target object.
    PoseTrack track{nullptr,
                    {{1, {0, 0, 0}, {0, 0, 0}, KeyInterpolation::Smooth}, {3, {10, 0, 0}, {0, 0, 0}}}};
    EXPECT_FLOAT_EQ(TimelinePlayer::sample(track, 0).position.x, 0);
    EXPECT_FLOAT_EQ(TimelinePlayer::sample(track, 9).position.x, 10);
    EXPECT_NEAR(TimelinePlayer::sample(track, 2).position.x, 5, 1e-4f);
    // A quarter of the way from 1 s to 3 s. Even motion would give 2.5, so a smaller value shows
    // the slow start, while the midpoint above stays at 5.
    EXPECT_LT(TimelinePlayer::sample(track, 1.5f).position.x, 2.5f);  // eases in
}

}  // namespace
}  // namespace br
