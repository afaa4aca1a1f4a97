/*
 * Checks which calls the director makes to its output as sources play, pause, switch clips and go
 * away, and how the clip bank numbers and makes clips. RecordingOutput turns the calls into text
 * lines, and Speaker steps an engine and a director together, so most tests script a source and
 * compare the lines. The director is updated after each engine frame. Long clips are made one a
 * frame here, so the frame on which a tune starts is predictable. The hum is compared by its last
 * values instead of by lines.
 */
#include "backends/audio/AudioDirector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "backends/audio/AudioOutput.h"
#include "backends/audio/ClipBank.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMix.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/Vehicle.h"
#include "support/Advance.h"

namespace br {
namespace {

// Writes every call it gets as a line ("play 0 clip1 once 0.50 1.00"), and keeps the hum's
// last pitch and loudness.
class RecordingOutput final : public AudioOutput {
  public:
    std::vector<std::string> calls;
    float humHz = 0;
    float humGain = 0;

    void play(int voice, const SoundClip& clip, bool loop, float offset, float volume) override {
        note("play %d clip%d %s %.2f %.2f", voice, clip.id, loop ? "loop" : "once", offset, volume);
    }
    void setVolume(int voice, float volume) override { note("volume %d %.2f", voice, volume); }
    // Leaves no line in `calls`, so the hum is read from the two fields, which hold only the
    // latest update.
    void setHum(int, float hz, float gain) override {
        humHz = hz;
        humGain = gain;
    }
    void pause(int voice) override { note("pause %d", voice); }
    void resume(int voice, float position) override { note("resume %d %.2f", voice, position); }
    void stop(int voice) override { note("stop %d", voice); }

    /// The calls since the last take.
    std::vector<std::string> take() { return std::exchange(calls, {}); }

  private:
    template <class... Args>
    void note(const char* format, Args... args) {
        // A longer line would be cut at 95 characters. Two decimals in the formats make the
        // comparisons exact text without tripping over float noise.
        char line[96];
        std::snprintf(line, sizeof line, format, args...);
        calls.emplace_back(line);
    }
};

// An engine with one source, a director and the output it plays into; frames of 0.02 s.
struct Speaker {
    explicit Speaker(ClipBank::LongClips longClips = ClipBank::LongClips::OnePerFrame)
        : director(longClips) {}

    // Declared before `object` and `source`, whose initialisers use it: members are built in the
    // order they are declared.
    Engine engine;
    AudioDirector director;
    RecordingOutput out;
    SceneObject& object = engine.createObject("Speaker");
    AudioSource& source = object.addComponent<AudioSource>();

    // Only the source changes here; the output hears of it on the director's next update.
    void play(const char* clip, float seconds, bool loop) {
        source.setClip(AudioClip::make(clip, seconds));
        source.setLoop(loop);
        source.play();
    }
    /// One frame of the engine, then the director, as the loop runs them.
    void frame() {
        engine.frame(test::kFrameStep);
        director.update(engine, out);
    }
    /// What the test just did is heard on the director's next update (as what a frame's game
    /// code does is); then the engine runs for `seconds`.
    void run(double seconds) {
        // Without this first update a sound would first be seen a frame late. run(0.02) therefore
        // updates the director twice, before and after its single frame.
        director.update(engine, out);
        for (int i = 0; i < test::framesFor(seconds); ++i)
            frame();
    }
};

struct Case {
    const char* name;
    std::function<void(Speaker&)> script;
    std::vector<std::string> calls;
};

TEST(AudioDirector, PlaysWhatTheSourcesSayOnceAndHoldsWhatIsHeld) {
    // Shared by the scripts that capture by reference; they run inside this test, while it is
    // still alive.
    const AudioClipPtr click = AudioClip::make("click", 0.3f);
    const Case cases[] = {
        {"a looping source starts once, at its top",
         [](Speaker& s) {
             s.play("rain", 1, true);
             // 2.5 s takes the one-second clip round its loop twice, and neither wrap may add a
             // call.
             s.run(2.5);
         },
         {"play 0 clip0 loop 0.00 1.00"}},
        {"a muted source plays silently, and unmuted is heard from where it is",
         [](Speaker& s) {
             // Muting before the start shows that a silent source still gets a voice; unmuting
             // then needs only a volume change, not a second start.
             s.source.setMute(true);
             s.play("horn", 0.9f, false);
             s.run(0.2);
             s.source.setMute(false);
             s.run(0.02);
         },
         {"play 0 clip0 once 0.00 0.00", "volume 0 1.00"}},
        {"a one-shot plays once, even when a frame is shown twice, and ends with the source's list",
         [&](Speaker& s) {
             s.source.playOneShot(click, 0.5f);
             s.run(0.02);
             // An update with no engine frame since the last one must not start the one-shot
             // again. The 0.4 s that follow outlast the 0.3 s click, which brings the stop.
             s.director.update(s.engine, s.out);
             s.run(0.4);
         },
         {"play 0 clip0 once 0.00 0.50", "stop 0"}},
        {"the same one-shot twice in a frame sounds twice",
         [&](Speaker& s) {
             s.source.playOneShot(click);
             // Both share clip0 but get a voice each. 0.1 s is shorter than the click, so no stop
             // is expected.
             s.source.playOneShot(click);
             s.run(0.1);
         },
         {"play 0 clip0 once 0.00 1.00", "play 1 clip0 once 0.00 1.00"}},
        {"pause holds the voice and unpause goes on from where the source was held",
         [](Speaker& s) {
             s.play("horn", 0.9f, false);
             s.run(0.4);
             s.source.pause();
             // The second spent on hold must not count: the voice resumes at 0.40, not at 1.40.
             s.run(1);
             s.source.unpause();
             s.run(0.02);
         },
         {"play 0 clip0 once 0.00 1.00", "pause 0", "resume 0 0.40"}},
        {"the background holds the clip and the one-shots, the foreground lets them go on",
         [&](Speaker& s) {
             s.play("rain", 1, true);
             s.source.playOneShot(click);
             s.run(0.1);
             s.engine.setAppInBackground(true);
             // Longer than the 0.3 s click, which would be over by now if the background did not
             // hold it. Both resume at the 0.10 they had reached.
             s.run(1);
             s.engine.setAppInBackground(false);
             s.run(0.02);
         },
         {"play 0 clip0 loop 0.00 1.00", "play 1 clip1 once 0.00 1.00", "pause 0", "pause 1", "resume 0 0.10",
          "resume 1 0.10"}},
        {"stop, a new clip and a restart each end the voice; a restart starts anew",
         [](Speaker& s) {
             s.play("horn", 0.9f, false);
             s.run(0.3);
             // Same clip, already playing: the old voice is stopped and a new one starts at 0.00.
             // The clip number stays 0 while the voice number moves on to 1, since a stopped
             // voice's number is not used again here.
             s.source.play();
             s.run(0.02);
             s.source.setClip(AudioClip::make("door", 1));
             s.source.play();
             s.run(0.02);
             s.source.stop();
             s.run(0.02);
         },
         {"play 0 clip0 once 0.00 1.00", "stop 0", "play 1 clip0 once 0.00 1.00", "stop 1",
          "play 2 clip1 once 0.00 1.00", "stop 2"}},
        {"a source switched off or destroyed falls silent",
         [&](Speaker& s) {
             s.play("rain", 1, true);
             SceneObject& other = s.engine.createObject("Other");
             AudioSource& second = other.addComponent<AudioSource>();
             second.playOneShot(click);
             s.run(0.02);
             // Two ways to go silent: the first source's object is switched off but still exists,
             // the second's is destroyed. `second` must not be used after that.
             s.object.setActive(false);
             s.run(0.02);
             s.engine.destroy(other);
             s.run(0.02);
         },
         {"play 0 clip0 loop 0.00 1.00", "play 1 clip1 once 0.00 1.00", "stop 0", "stop 1"}},
    };
    for (const Case& c : cases) {
        // A fresh Speaker for each case, so voice and clip numbers start from 0 again.
        Speaker s;
        c.script(s);
        EXPECT_EQ(s.out.take(), c.calls) << c.name;
    }
}

TEST(AudioDirector, ALongClipMadeOnALaterFrameJoinsInWhereTheSourceIsByNow) {
    Speaker s(ClipBank::LongClips::OnePerFrame);
    s.play("music-radio1", 24, false);
    s.source.playOneShot(AudioClip::make("menuMusic", 16));
    // Steps by frame() rather than run(), whose extra update would already make the first tune.
    s.frame();
    EXPECT_TRUE(s.out.take().empty()) << "a tune is made away from the frame that asks for it";
    // One tune a frame: the radio's on the next, the one-shot's on the one after, from its top.
    s.frame();
    // The source has played two frames of 0.02 s by now, hence the start at 0.04.
    EXPECT_EQ(s.out.take(), std::vector<std::string>{"play 0 clip0 once 0.04 1.00"});
    s.frame();
    // A one-shot that had to wait is not cut into: three frames have passed, yet it starts at
    // 0.00.
    EXPECT_EQ(s.out.take(), std::vector<std::string>{"play 1 clip1 once 0.00 1.00"});
}

TEST(AudioDirector, AClipSwitchedWhileTheNewOneIsMadeStopsTheOldAtOnce) {
    Speaker s(ClipBank::LongClips::OnePerFrame);
    s.play("static", 1.5f, true);
    s.frame();
    s.source.setClip(AudioClip::make("music-radio2", 24));
    s.source.setLoop(true);
    s.source.play();
    // The new clip is only asked for on this update, but the old voice has to stop now, so a stop
    // comes without a play after it.
    s.frame();
    EXPECT_EQ(s.out.take(), (std::vector<std::string>{"play 0 clip0 loop 0.00 1.00", "stop 0"}));
    s.frame();
    // Looped, the late clip starts at its top, unlike the unlooped tune in the test above, which
    // joins in at 0.04.
    EXPECT_EQ(s.out.take(), std::vector<std::string>{"play 1 clip1 loop 0.00 1.00"});
}

TEST(AudioDirector, TheHumFollowsTheSpeedOfItsVehicle) {
    Speaker s;
    SceneObject& bus = s.engine.createObject("Bus");
    Rigidbody& body = bus.addComponent<Rigidbody>();
    bus.addComponent<Vehicle>();
    // The source sits on a child of the bus, so the speed has to come from another object than the
    // one that sounds.
    SceneObject& engineSound = s.engine.createObject("EngineSound", &bus);
    AudioSource& hum = engineSound.addComponent<AudioSource>();
    hum.setClip(AudioClip::make("engine", 1));
    hum.setLoop(true);
    hum.play();

    std::vector<float> pitches, gains;
    for (float kmh : {0.0f, 20.0f, 50.0f, -30.0f}) {
        // The velocity is in metres per second: 50 km/h is about 13.9.
        body.setVelocity(bus.transform().forward() * (kmh / 3.6f));
        s.run(0.02);
        pitches.push_back(s.out.humHz);
        gains.push_back(s.out.humGain);
    }
    EXPECT_NEAR(pitches[0], 28, 0.01f) << "idling";
    EXPECT_LT(pitches[0], pitches[1]);
    EXPECT_LT(pitches[1], pitches[2]);
    // Driven at -30 but compared with the pitch for 30: the direction must not matter.
    EXPECT_NEAR(pitches[3], AudioDirector::humHz(30, 0), 0.01f) << "reversing hums as loud as going forward";
    EXPECT_LT(gains[0], gains[2]);
    EXPECT_LE(gains[2], 1.0f);
}

TEST(ClipBank, SameNameAndLengthIsOneClipNumberedInTheOrderAsked) {
    ClipBank bank(ClipBank::LongClips::OnePerFrame);
    const SoundClip* horn = bank.find(AudioClip("horn", 0.9f));
    const SoundClip* door = bank.find(AudioClip("door", 1));
    ASSERT_TRUE(horn && door);
    EXPECT_EQ(horn->id, 0);
    EXPECT_EQ(door->id, 1);
    // Compares pointers, not contents: asking again gives the same clip. `horn` is also read after
    // more clips were added, so the bank may not move the ones it has handed out.
    EXPECT_EQ(bank.find(AudioClip("horn", 0.9f)), horn);
    EXPECT_EQ(bank.find(AudioClip("horn", 0.5f))->id, 2) << "another length is another sound";
    // Same float product and same truncation as a length cut to whole samples, so the sizes can be
    // compared exactly.
    EXPECT_EQ(horn->samples.size(), static_cast<size_t>(0.9f * horn->sampleRate));

    const SoundClip* engine = bank.find(AudioClip("engine", 1));
    ASSERT_TRUE(engine);
    EXPECT_TRUE(engine->hum);
    // The pitch need only come within 0.5 Hz of the one asked of the synth.
    EXPECT_NEAR(engine->humHz, ClipSynth::kEngineHz, 0.5);
    EXPECT_FALSE(horn->hum);
}

TEST(ClipBank, WithoutWorkersLongClipsAreMadeOnePerFrameInTheOrderAsked) {
    ClipBank bank(ClipBank::LongClips::OnePerFrame);
    const AudioClip first("music1", 24), second("menuMusic", 16);
    // A null answer means the clip is not made yet; the same call also puts it in the queue.
    EXPECT_EQ(bank.find(first), nullptr);
    EXPECT_EQ(bank.find(second), nullptr);
    bank.makeWaiting();
    EXPECT_NE(bank.find(first), nullptr);
    // Asks for the second clip again while it waits. That must neither make it early nor give it
    // another number: it still ends up as 1.
    EXPECT_EQ(bank.find(second), nullptr);
    bank.makeWaiting();
    ASSERT_NE(bank.find(second), nullptr);
    EXPECT_EQ(bank.find(second)->id, 1);
}

}  // namespace
}  // namespace br

namespace br {
namespace {

// Every voice plays under the master volume of its kind: the radio and the tunes under music, the
// rest (one-shots included) under effects; a change of either reaches the voices already
// playing, and 0 silences them while the source itself plays on.
TEST(AudioDirector, VoicesFollowTheMasterVolumeOfTheirKind) {
    Speaker s;
    AudioMix mix(s.engine);
    s.source.setVolume(0.8f);
    SceneObject& radio = s.engine.createObject("Radio");
    AudioSource& tune = radio.addComponent<AudioSource>();
    // At 2 s this tune is short enough to be made on the update that asks for it, so it starts at
    // 0.00 with no wait.
    tune.setClip(AudioClip::make("music-radio1", 2));
    tune.setLoop(true);
    tune.play();
    s.play("horn", 1.5f, true);
    // Both master volumes are set before the first update, so the play lines already carry them.
    mix.setEffectsVolume(0.5f);
    mix.setMusicVolume(0.25f);
    s.run(0.02);
    const std::vector<std::string> started = s.out.take();
    // Finds a line anywhere among the calls, since order does not matter here. The radio was
    // started first, yet the horn has voice 0.
    auto has = [](const std::vector<std::string>& calls, const std::string& line) {
        return std::find(calls.begin(), calls.end(), line) != calls.end();
    };
    EXPECT_TRUE(has(started, "play 0 clip0 loop 0.00 0.40")) << "the horn: 0.8 x 0.5";
    EXPECT_TRUE(has(started, "play 1 clip1 loop 0.00 0.25")) << "the radio: 1 x 0.25";

    // Reaches the horn, already playing at 0.40, as a volume change, and the click, which has yet
    // to start, as its starting volume.
    mix.setEffectsVolume(0);
    s.source.playOneShot(AudioClip::make("click", 0.1f));
    s.run(0.02);
    const std::vector<std::string> silenced = s.out.take();
    EXPECT_TRUE(has(silenced, "volume 0 0.00"));
    EXPECT_TRUE(has(silenced, "play 2 clip2 once 0.00 0.00")) << "a click under effects at 0";
    EXPECT_TRUE(s.source.isPlaying()) << "the source plays on, silently";
    EXPECT_FALSE(std::any_of(silenced.begin(), silenced.end(), [](const std::string& c) {
        return c.starts_with("volume 1");
    })) << "the radio keeps its volume";
}

}  // namespace
}  // namespace br
