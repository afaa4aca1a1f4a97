#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "backends/desktop/audio/AudioMixer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace br {
namespace {

AudioSource& source(Engine& engine, const char* name, const char* clip, float seconds, bool loop) {
    AudioSource& s = engine.createObject(name).addComponent<AudioSource>();
    s.setClip(AudioClip::make(clip, seconds));
    s.setLoop(loop);
    return s;
}

// Updates the mixer (as the loop does once a frame) until `channels` sound or 10 s have passed.
bool playsWithin10s(AudioMixer& mixer, const Engine& engine, int channels) {
    for (int i = 0; i < 1000; ++i) {
        mixer.update(engine);
        if (mixer.playingChannels() >= channels) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(AudioMixer, ShortSoundsStartAtOnceAndLongTunesOnceTheyAreMade) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Engine engine;
    AudioMixer mixer;
    if (!mixer.init()) GTEST_SKIP() << "no sound device, not even the dummy one";

    // The horn sounds on the frame that asks for it.
    AudioSource& horn = source(engine, "Horn", "horn", 0.9f, false);
    horn.play();
    mixer.update(engine);
    EXPECT_EQ(mixer.playingChannels(), 1);
    // Its 0.9 s may run out before a busy machine has made the tunes: it is not counted with them.
    horn.stop();

    // A 24-second tune as the radio loops it, and one played once as a one-shot: both are made
    // away from the loop and then join in.
    source(engine, "Radio", "music-radio1", 24, true).play();
    AudioSource& jingle = source(engine, "Fanfare", "beep", 0.2f, false);
    jingle.playOneShot(AudioClip::make("menuMusic", 16));
    EXPECT_TRUE(playsWithin10s(mixer, engine, 2)) << "the tunes never started";
}

TEST(AudioMixer, AClipSwitchedWhileTheNewOneIsMadeStopsTheOldAtOnce) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Engine engine;
    AudioMixer mixer;
    if (!mixer.init()) GTEST_SKIP() << "no sound device, not even the dummy one";
    AudioSource& radio = source(engine, "Radio", "static", 1.5f, true);
    radio.play();
    mixer.update(engine);
    ASSERT_EQ(mixer.playingChannels(), 1);
    // The station changes to a long track: the static goes quiet now, not when the track is ready.
    radio.setClip(AudioClip::make("music-radio2", 24));
    radio.play();
    mixer.update(engine);
    EXPECT_EQ(mixer.playingChannels(), 0);
    EXPECT_TRUE(playsWithin10s(mixer, engine, 1)) << "the new track never started";
}

}  // namespace
}  // namespace br
