#pragma once

#include <atomic>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace br {

class Engine;
class AudioSource;
class AudioClip;

/// Plays the audio sources' state through the sound card: each source's clip (looping or
/// once, paused and resumed where it was), its one-shots overlapping, its volume and mute. Clips
/// are synthesized by name the first time they play; long ones (tunes) on a worker thread, and
/// they start when made. The engine hum follows the speed of the
/// vehicle it belongs to. Without a sound device the game runs silent after one warning.
class AudioMixer {
  public:
    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    /// Opens the sound device; false (silent from then on) when there is none.
    bool init();
    bool active() const { return m_open; }
    /// Brings what plays in line with the sources; call once a frame after the engine's frame.
    void update(const Engine& engine);
    /// Channels sounding now (diagnostics).
    int playingChannels() const;

    /// The live engine voice: pitch and loudness set from the game, read by the mixing thread.
    struct EngineVoice {
        std::atomic<float> frequency{30};
        std::atomic<float> gain{1};
        double phase = 0;
    };

  private:
    struct Clip {
        std::vector<int16_t> pcm;
        /// The samples of a long clip, while a worker thread makes them.
        std::future<std::vector<int16_t>> making;
        Mix_Chunk* chunk = nullptr;
        bool engine = false;
    };
    struct Voice {
        int channel = -1;
        const void* clip = nullptr;
        std::unique_ptr<Mix_Chunk> slice;
        float lastPosition = 0;
        bool paused = false;
        std::unique_ptr<EngineVoice> engine;
    };
    struct ShotKey {
        const void* clip;
        int64_t frame;
        double startedAt;
        bool operator<(const ShotKey& o) const {
            return std::tie(clip, frame, startedAt) < std::tie(o.clip, o.frame, o.startedAt);
        }
    };
    struct ShotVoice {
        int channel;
        Mix_Chunk* chunk;
    };
    struct SourceVoices {
        std::weak_ptr<const void> life;
        Voice main;
        std::map<ShotKey, ShotVoice> shots;
        bool seen = false;
    };

    /// The clip's sound, made the first time it is asked for; null while a worker still makes it.
    Clip* clipFor(const AudioClip& clip);
    void syncSource(const AudioSource& source, SourceVoices& voices, bool background);
    void stopVoice(Voice& voice);
    void stopAll(SourceVoices& voices);

    bool m_open = false;
    std::map<std::pair<std::string, float>, std::unique_ptr<Clip>> m_clips;
    std::unordered_map<const AudioSource*, SourceVoices> m_sources;
};

}  // namespace br
