#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "backends/audio/ClipBank.h"

namespace br {

class Engine;
class AudioSource;
class AudioClip;
class AudioOutput;

/// Decides what the engine's audio sources sound like, for any output: each source's clip on a
/// voice of its own (looping or once, paused and resumed where it was), its one-shots on voices
/// beside it, each started once, their volume and mute under the master volume of effects or music
/// (AudioMix); the engine hum's pitch and loudness from the speed and throttle of the vehicle it
/// belongs to; and, while the app is in the background, everything held. Clips are made by name the first
/// time they play (ClipBank); a long one starts once made.
class AudioDirector {
  public:
    explicit AudioDirector(ClipBank::LongClips longClips = ClipBank::kDefault);

    /// Brings what `output` plays in line with the sources; call once a frame after the
    /// engine's frame, always with the same output.
    void update(const Engine& engine, AudioOutput& output);

    /// The engine hum's pitch, Hz, at `kmh` (either way) and `throttle` 0..1 (either way).
    static float humHz(float kmh, float throttle);
    /// The engine hum's loudness factor, 0..1, at `kmh` and `throttle`.
    static float humGain(float kmh, float throttle);

  private:
    struct Voice {
        /// -1: silent.
        int id = -1;
        /// The source's clip the voice plays (a one-shot's voice keeps none).
        const AudioClip* clip = nullptr;
        bool hum = false;
        /// Plays under the music volume (else the effects volume).
        bool music = false;
        bool paused = false;
        float volume = 0;
        float lastPosition = 0;
    };
    struct ShotKey {
        const AudioClip* clip;
        int64_t frame;
        double startedAt;
        int repeat;
        bool operator<(const ShotKey& o) const {
            return std::tie(clip, frame, startedAt, repeat) <
                   std::tie(o.clip, o.frame, o.startedAt, o.repeat);
        }
    };
    struct SourceVoices {
        std::weak_ptr<const void> life;
        Voice main;
        std::map<ShotKey, Voice> shots;
        bool seen = false;
    };

    void syncSource(const AudioSource& source, SourceVoices& voices, bool background, AudioOutput& output);
    void syncMain(const AudioSource& source, Voice& voice, bool background, AudioOutput& output);
    void syncShots(const AudioSource& source, SourceVoices& voices, bool background, AudioOutput& output);
    /// Starts `clip` on a new voice.
    void start(Voice& voice, const SoundClip& clip, bool loop, float offset, float volume,
               AudioOutput& output);
    /// Sets the voice's volume and hold, telling the output what changed.
    static void hold(Voice& voice, float volume, bool held, float position, AudioOutput& output);
    static void stopVoice(Voice& voice, AudioOutput& output);
    static void stopAll(SourceVoices& voices, AudioOutput& output);

    /// The master volume a voice plays under this frame.
    float master(bool music) const { return music ? m_musicVolume : m_effectsVolume; }

    ClipBank m_clips;
    float m_effectsVolume = 1;
    float m_musicVolume = 1;
    int m_nextVoice = 0;
    std::unordered_map<const AudioSource*, SourceVoices> m_sources;
};

}  // namespace br
