#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace br {

/// The kinds of sound the game's clips are made as, chosen from the clip's name.
enum class ClipKind {
    Engine,
    Horn,
    Click,
    Door,
    Shutter,
    Typing,
    Counting,
    RadioStatic,
    Rain,
    Footsteps,
    Jingle,
    MenuMusic,
    RadioTrack1,
    RadioTrack2,
    /// A two-tone ding, as a stop bell: a stop has taken the bus.
    Bell,
    Thud,
    Beep,
};

/// Synthesizes the game's sounds in code, as 16-bit mono at a given rate: no sound of the game
/// is placed left or right, so a second channel would only double the memory. Loops (engine,
/// rain, static, footsteps, the tunes) end where they begin, so they repeat without a click.
class ClipSynth {
  public:
    /// Rate the desktop mixer runs at, samples per second.
    static constexpr int kSampleRate = 44100;
    /// Firing frequency an engine clip is made at, Hz (an idling diesel's low hum).
    static constexpr double kEngineHz = 38;

    /// The kind a clip name asks for ("horn", "DoorOpenClose", "music1", "walkieTalkie"...).
    static ClipKind kindFor(std::string_view clipName);
    /// Length used when a clip does not give one, seconds.
    static float defaultLength(ClipKind kind);
    /// Mono samples of `seconds` (<= 0: the default length).
    static std::vector<int16_t> make(ClipKind kind, float seconds, int sampleRate = kSampleRate);
    /// The firing frequency, Hz, of an engine clip make() rendered as `sampleCount` samples: whole
    /// cycles over the clip, so the loop is seamless, which puts it near kEngineHz. Playing the
    /// clip at pitch / this rate sounds the hum at that pitch.
    static double engineClipHz(size_t sampleCount, int sampleRate = kSampleRate);
    /// One sample of the engine's hum at `phase` (cycles of the firing frequency), -1..1; the
    /// mixer's live engine voice plays this at a pitch that follows the vehicle's speed.
    static float engineWave(double phase);
};

}  // namespace br
