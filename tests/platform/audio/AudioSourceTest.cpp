/*
 * Checks an audio source's playback without hearing anything: whether it plays, where it is in its
 * clip and which one-shots are running. Each test takes a fresh speaker with an engine, one source
 * and three clips of known length, gives orders to the source and advances the engine. Positions
 * then follow from the time passed, which is real time and leaves out pauses and time in the
 * background. One-shots run beside the main clip and end separately.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "support/Advance.h"

namespace br {
namespace {

using test::advance;

struct Speaker {
    Engine engine;
    SceneObject& object = engine.createObject("Audio");
    AudioSource& source = object.addComponent<AudioSource>();
    // The lengths matter to the checks: 10 s outlasts every test that uses it, while 0.3 s and 1 s
    // are short enough to run out.
    AudioClipPtr music = AudioClip::make("music1", 10);
    AudioClipPtr click = AudioClip::make("click", 0.3f);
    AudioClipPtr horn = AudioClip::make("horn", 1);
};

TEST(AudioSource, PauseHoldsThePositionAndUnpauseGoesOnFromIt) {
    Speaker s;
    s.source.setClip(s.music);
    s.source.play();
    advance(s.engine, 2);
    s.source.pause();
    EXPECT_FALSE(s.source.isPlaying());
    EXPECT_TRUE(s.source.isPaused());
    // Were the pause counted, the position would be 5 rather than 2.
    advance(s.engine, 3);
    EXPECT_NEAR(s.source.playbackPosition(), 2, 1e-3f);
    s.source.unpause();
    advance(s.engine, 1);
    EXPECT_TRUE(s.source.isPlaying());
    EXPECT_NEAR(s.source.playbackPosition(), 3, 1e-3f);
}

TEST(AudioSource, PlayRestartsStopRewindsAndANonLoopingClipEndsByItself) {
    Speaker s;
    s.source.setClip(s.horn);
    s.source.play();
    advance(s.engine, 0.5);
    // Playing a source that is already playing starts the clip again from zero, at once and
    // without a frame.
    s.source.play();
    EXPECT_FLOAT_EQ(s.source.playbackPosition(), 0);
    advance(s.engine, 0.9);
    EXPECT_TRUE(s.source.isPlaying());
    // 1.1 s since the restart, past the horn's 1 s, so it ends without a stop call and its
    // position goes back to zero.
    advance(s.engine, 0.2);
    EXPECT_FALSE(s.source.isPlaying());
    EXPECT_FLOAT_EQ(s.source.playbackPosition(), 0);

    s.source.setLoop(true);
    s.source.play();
    // Two full rounds of the 1 s clip and half of a third.
    advance(s.engine, 2.5);
    EXPECT_TRUE(s.source.isPlaying());
    EXPECT_NEAR(s.source.playbackPosition(), 0.5f, 1e-3f);
    s.source.stop();
    EXPECT_FALSE(s.source.isPlaying());
    EXPECT_FLOAT_EQ(s.source.playbackPosition(), 0);
}

TEST(AudioSource, OneShotsOverlapEachOtherAndTheClipAndEndOnTheirOwn) {
    Speaker s;
    s.source.setClip(s.music);
    s.source.play();
    s.source.playOneShot(s.click);
    advance(s.engine, 0.2);
    s.source.playOneShot(s.click);
    ASSERT_EQ(s.source.oneShots().size(), 2u);
    // The list keeps the older one-shot first.
    EXPECT_LT(s.source.oneShots()[0].startedAt, s.source.oneShots()[1].startedAt);
    EXPECT_TRUE(s.source.isPlaying());
    advance(s.engine, 0.2);  // the first has run its 0.3 s
    ASSERT_EQ(s.source.oneShots().size(), 1u);
    EXPECT_NEAR(s.source.oneShots()[0].position, 0.2f, 1e-3f);
    // The second one-shot would now be at 0.4 s, past its 0.3 s, so the list is empty.
    advance(s.engine, 0.2);
    EXPECT_TRUE(s.source.oneShots().empty());
    EXPECT_TRUE(s.source.isPlaying());  // the clip went on underneath
}

TEST(AudioSource, PlaysInRealTimeWhateverTheTimeScale) {
    Speaker s;
    s.source.setClip(s.music);
    s.source.play();
    s.engine.setTimeScale(0);
    advance(s.engine, 1);
    EXPECT_NEAR(s.source.playbackPosition(), 1, 1e-3f);
    s.engine.setTimeScale(2);
    // Following the time scale would give 0 above and 2 s of progress here; in real time each
    // second adds exactly one.
    advance(s.engine, 1);
    EXPECT_NEAR(s.source.playbackPosition(), 2, 1e-3f);
}

TEST(AudioSource, HoldsWhileTheAppIsInTheBackground) {
    Speaker s;
    s.source.setClip(s.music);
    s.source.play();
    advance(s.engine, 1);
    s.engine.setAppInBackground(true);
    // These 2 s must not count, so 1 s before and 1 s after leave the clip at 2.
    advance(s.engine, 2);
    s.engine.setAppInBackground(false);
    advance(s.engine, 1);
    EXPECT_NEAR(s.source.playbackPosition(), 2, 1e-3f);
}

TEST(AudioSource, SwitchedOffSourceIsSilentAndIgnoresPlay) {
    Speaker s;
    s.source.setClip(s.music);
    s.source.play();
    s.source.playOneShot(s.click);
    // Disabling both stops the clip and drops the one-shots already running, with no frame needed.
    s.source.setEnabled(false);  // the sound setting is off
    EXPECT_FALSE(s.source.isPlaying());
    EXPECT_TRUE(s.source.oneShots().empty());
    s.source.play();
    s.source.playOneShot(s.click);
    EXPECT_FALSE(s.source.audible());
    EXPECT_TRUE(s.source.oneShots().empty());

    // The source itself is on again, so the object being off is now the sole reason for play to be
    // ignored.
    s.source.setEnabled(true);
    s.object.setActive(false);  // a sound group switched off
    s.source.play();
    EXPECT_FALSE(s.source.isPlaying());
}

TEST(AudioSource, PlayOnWakePlaysFromTheStartEachTimeItSwitchesOn) {
    Speaker s;
    s.source.setClip(s.music);
    s.source.setPlayOnWake(true);
    s.object.setActive(false);
    s.object.setActive(true);
    EXPECT_TRUE(s.source.isPlaying());
    advance(s.engine, 1);
    s.object.setActive(false);
    // A restart, not a continuation: the 1 s already played is forgotten.
    s.object.setActive(true);
    EXPECT_FLOAT_EQ(s.source.playbackPosition(), 0);
}

TEST(AudioSource, MuteAndVolumeAffectOnlyWhatIsHeard) {
    Speaker s;
    s.source.setClip(s.music);
    // Volume is limited to 1 at the top.
    s.source.setVolume(3);
    EXPECT_FLOAT_EQ(s.source.volume(), 1);
    s.source.play();
    s.source.setMute(true);
    // Muting silences the source but does not pause it, so the position keeps moving and unmuting
    // picks up the sound at 1 s.
    advance(s.engine, 1);
    EXPECT_TRUE(s.source.isPlaying());
    EXPECT_FALSE(s.source.audible());
    EXPECT_NEAR(s.source.playbackPosition(), 1, 1e-3f);
    s.source.setMute(false);
    EXPECT_TRUE(s.source.audible());
}

TEST(AudioSource, ChangingTheClipStopsTheOldOne) {
    Speaker s;
    s.source.setClip(s.music);
    s.source.play();
    advance(s.engine, 1);
    // The source stops and does not go on with the new clip by itself; play has to be called
    // again.
    s.source.setClip(s.horn);
    EXPECT_FALSE(s.source.isPlaying());
    s.source.setClip(nullptr);  // the horn button let go
    // With no clip set, play does nothing.
    s.source.play();
    EXPECT_FALSE(s.source.isPlaying());
}

}  // namespace
}  // namespace br
