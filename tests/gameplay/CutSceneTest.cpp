/*
 * Checks how a cut scene takes the bus from the player and gives it back. A test loads a level
 * with start, sets the cut scene off by moving the bus into the trigger volume or by calling
 * CutSceneOnTriggerFunc, and then advances the clock by the timeline's own duration. Between
 * trigger and end the bus body is kinematic; afterwards the body is released, and what stays
 * switched on depends on the level.
 */
#include <gtest/gtest.h>

#include "gameplay/GameManager.h"
#include "platform/animation/TimelinePlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "support/SceneFixture.h"

using namespace br;

namespace {

// A bus level driven into its cut-scene volume by hand.
struct CutScene : ::testing::Test, test::SceneFixture {
    GameManager* gm = nullptr;
    SceneObject* cut = nullptr;
    double length = 0;

    // Levels count from 1 and allCutScenes from 0, hence level - 1. The length is read from the
    // loaded timeline, so the timings below follow the content when a cut scene is made longer or
    // shorter.
    void start(int level) {
        engine.setTimeScale(1);
        gm = &loadGameplay(level, 0);
        cut = gm->allCutScenes[static_cast<size_t>(level - 1)].get();
        length = cut->getComponent<TimelinePlayer>()->duration();
        // The driver is aboard: the bus camera and controls are the player's.
        gm->CamActive();
        gm->EnableBusControls(true);
    }
    static bool on(const Ref<SceneObject>& o) { return o && o->activeInHierarchy(); }
    Rigidbody& bus() { return *gm->selectedVehicle->getComponent<Rigidbody>(); }
    SceneObject* volume() {
        return gm->LevelsParent->child(static_cast<size_t>(gm->levelNo - 1))
            ->findDescendant("CutSceneTrigger");
    }
    // One hidden group is enough for false; true needs every group active together with its
    // parents.
    bool controlsShown() const {
        for (auto& group : gm->BusControlObjects)
            if (!on(group)) return false;
        return true;
    }
};

// What is left after the timeline: whether the cut-scene object stays active, and whether
// chkPointAndArrowToOn is showing.
struct Ending {
    int level;
    bool keepsObject;
    bool revealsCheckpoint;
};

}  // namespace

TEST_F(CutScene, TheVolumeHoldsTheBusExactlyOneTimelineLengthAndEachLevelEndsItsOwnWay) {
    const Ending endings[] = {{6, true, true}, {7, true, false}, {9, true, false}};
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.level);
        start(e.level);
        ASSERT_NE(volume(), nullptr);
        EXPECT_TRUE(cut->activeSelf());
        EXPECT_FALSE(cut->getComponent<TimelinePlayer>()->enabled()) << "waits for its trigger";
        gm->selectedVehicle->transform().setPosition(volume()->transform().position() - Vector3(0, 2, 0));
        advanceFrames(1);
        EXPECT_FALSE(volume()->activeSelf()) << "fires once";
        EXPECT_TRUE(bus().isKinematic());
        EXPECT_FALSE(controlsShown());
        EXPECT_TRUE(on(gm->cinematicCam));
        EXPECT_FALSE(on(gm->cameraBus));
        EXPECT_TRUE(cut->getComponent<TimelinePlayer>()->isPlaying());

        // Two frames short of the end the bus must still be held, and two frames later it must be
        // free, which pins the release to within two frames.
        advance(length - 2 * frameStep);
        EXPECT_TRUE(bus().isKinematic());
        advanceFrames(2);
        EXPECT_FALSE(bus().isKinematic());
        EXPECT_TRUE(controlsShown());
        EXPECT_FALSE(on(gm->cinematicCam));
        EXPECT_TRUE(on(gm->cameraBus));
        EXPECT_EQ(cut->activeSelf(), e.keepsObject);
        EXPECT_EQ(on(gm->chkPointAndArrowToOn), e.revealsCheckpoint);
    }
}

TEST_F(CutScene, ALevelWithoutAKeptCutSceneSwitchesItsObjectOff) {
    start(2);
    gm->CutSceneOnTriggerFunc(&bus());
    EXPECT_TRUE(bus().isKinematic());
    advance(length + 2 * frameStep);
    EXPECT_FALSE(cut->activeSelf());
    EXPECT_FALSE(bus().isKinematic());
}

TEST_F(CutScene, MusicPausedByTheCutSceneResumesWhereItStopped) {
    start(9);
    // Lets the music run first, so that resuming where it stopped can be told from starting again
    // at zero.
    advance(3);
    AudioSource& music = *gm->gp;
    ASSERT_TRUE(music.isPlaying());
    gm->CutSceneOnTriggerFunc(&bus());
    const float heldAt = music.playbackPosition();
    EXPECT_TRUE(music.isPaused());
    advance(length / 2);
    EXPECT_FLOAT_EQ(music.playbackPosition(), heldAt);
    advance(length / 2 + 2 * frameStep);
    EXPECT_TRUE(music.isPlaying());
    // The clock has run two frames past the timeline, so the music may have played on a little;
    // three frames of tolerance cover that.
    EXPECT_NEAR(music.playbackPosition(), heldAt, 3 * frameStep);
}

TEST_F(CutScene, APauseHoldsTheCutScene) {
    start(7);
    gm->CutSceneOnTriggerFunc(&bus());
    engine.setTimeScale(0);
    // Longer than the whole timeline: a cut scene that ignored the time scale would have released
    // the bus by now.
    advance(length + 1);
    EXPECT_TRUE(bus().isKinematic());
    engine.setTimeScale(1);
    advance(length + 2 * frameStep);
    EXPECT_FALSE(bus().isKinematic());
}

TEST_F(CutScene, TheCinematicCameraMovesOverTheLevelDuringItsShots) {
    for (int level : {4, 6, 7, 9, 10}) {
        SCOPED_TRACE(level);
        start(level);
        // Levels 4 and 10 are expected to move the camera without this call.
        if (level != 4 && level != 10) gm->CutSceneOnTriggerFunc(&bus());
        advanceFrames(1);
        const Vector3 first = gm->cinematicCam->transform().position();
        advance(length / 2);
        const Vector3 middle = gm->cinematicCam->transform().position();
        EXPECT_GT(glm::length(middle - first), 15.0f) << "the camera travels, it does not stand still";
    }
}
