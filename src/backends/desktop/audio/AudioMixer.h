#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <unordered_map>
#include <vector>

#include "backends/audio/AudioDirector.h"
#include "backends/audio/AudioOutput.h"

struct Mix_Chunk;

namespace br {

class Engine;

/// Plays the audio sources' state through the sound card, as AudioDirector decides it: each
/// source's clip, its one-shots overlapping, volume and mute, pause and resume where it was, the
/// engine hum following its vehicle's speed. Each voice is an SDL_mixer channel; the hum is
/// rendered live on its channel at the current pitch. Without a sound device the game runs silent
/// after one warning.
class AudioMixer final : private AudioOutput {
  public:
    AudioMixer();
    ~AudioMixer() override;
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

    /// Mixing channels: more voices than this at once and the newest stay silent.
    static constexpr int kChannels = 48;

  private:
    struct Voice {
        int channel = -1;
        /// What the channel plays for this voice: the clip's chunk, or `slice` of it.
        const Mix_Chunk* chunk = nullptr;
        /// The clip from an offset on, sharing the clip's samples.
        std::unique_ptr<Mix_Chunk> slice;
        std::unique_ptr<EngineVoice> engine;
    };

    void play(int voice, const SoundClip& clip, bool loop, float offsetSeconds, float volume) override;
    void setVolume(int voice, float volume) override;
    void setHum(int voice, float hz, float gain) override;
    void pause(int voice) override;
    void resume(int voice, float positionSeconds) override;
    void stop(int voice) override;

    /// The clip's chunk, made the first time it plays.
    Mix_Chunk* chunkFor(const SoundClip& clip);
    /// The voice while its channel still plays it; null once it is over or the channel serves
    /// another voice.
    Voice* live(int voice);

    bool m_open = false;
    AudioDirector m_director;
    /// By clip id.
    std::vector<Mix_Chunk*> m_chunks;
    std::unordered_map<int, Voice> m_voices;
    /// The voice each channel was last given (-1 none).
    std::array<int, kChannels> m_channelVoice{};
};

}  // namespace br
