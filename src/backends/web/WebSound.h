#pragma once

#include <unordered_map>
#include <vector>

#include "backends/audio/AudioOutput.h"

namespace br {

/// The audio decisions (AudioDirector) played by the page's Web Audio through the module's
/// br_audio_* imports (WebAbi.h, web/audio.js). A clip's samples go to the page once, under the
/// clip's id, the first time it plays; a voice is the page's voice of the same number. The page
/// cannot hold a voice where it is, so a pause stops it and a resume starts it again where the
/// game has it by then. The engine hum is its clip looping at pitch / the pitch it was made at.
class WebSound final : public AudioOutput {
  public:
    void play(int voice, const SoundClip& clip, bool loop, float offsetSeconds, float volume) override;
    void setVolume(int voice, float volume) override;
    void setHum(int voice, float hz, float gain) override;
    void pause(int voice) override;
    void resume(int voice, float positionSeconds) override;
    void stop(int voice) override;

  private:
    struct Voice {
        const SoundClip* clip = nullptr;
        bool loop = false;
        float volume = 1;
        /// The hum's loudness factor and playback rate.
        float gain = 1;
        float rate = 1;
        /// Paused: silent on the page, started again by resume().
        bool held = false;
    };

    /// Sends the clip's samples the first time it plays.
    void define(const SoundClip& clip);
    /// Starts the voice on the page `offsetSeconds` into its clip; false when a clip played once
    /// is already over there.
    static bool start(int id, const Voice& voice, float offsetSeconds);
    static void sendLevels(int id, const Voice& voice);

    /// By clip id: its samples are on the page.
    std::vector<bool> m_defined;
    std::unordered_map<int, Voice> m_voices;
};

}  // namespace br
