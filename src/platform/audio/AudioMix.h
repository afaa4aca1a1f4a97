#pragma once

namespace br {

class Engine;

/// The two master volumes of the game's sound: one over every sound effect, one over the music
/// (the menu tune, the radio, the jingles). An engine-wide service: the game sets them from the
/// player's settings, the audio backend multiplies every voice by the one it belongs to.
class AudioMix {
  public:
    /// Registers itself as `engine`'s service while it lives.
    explicit AudioMix(Engine& engine);
    ~AudioMix();
    AudioMix(const AudioMix&) = delete;
    AudioMix& operator=(const AudioMix&) = delete;

    /// The mix serving `engine`, or nullptr (then every voice plays at its own volume).
    static AudioMix* of(const Engine& engine);

    /// Loudness factors 0..1 (clamped), 1 until set.
    float effectsVolume() const { return m_effects; }
    void setEffectsVolume(float volume);
    float musicVolume() const { return m_music; }
    void setMusicVolume(float volume);

  private:
    Engine& m_engine;
    float m_effects = 1;
    float m_music = 1;
};

}  // namespace br
