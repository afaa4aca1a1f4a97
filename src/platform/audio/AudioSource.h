#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace br {

/// A sound a source plays once over whatever else it plays (see playOneShot).
struct OneShot {
    AudioClipPtr clip;
    /// Engine real time at which it started, seconds.
    double startedAt = 0;
    /// Seconds of the clip played so far.
    float position = 0;
    /// Loudness factor on top of the source's volume.
    float volumeScale = 1;
    /// Frame it started in.
    int64_t startFrame = 0;
};

/// A sound source: plain state the backend mixes each frame. It plays only while enabled and on
/// an active object: switching it off stops it, and play calls while it is off are ignored (so a
/// source disabled by the sound setting stays silent). Playback runs in real time, as sound
/// does: the time scale neither slows nor pauses it, and it holds while the app is in the
/// background.
class AudioSource : public Component {
  public:
    AudioClipPtr clip() const { return m_clip; }
    /// Sets the clip; a source playing another clip stops.
    void setClip(AudioClipPtr clip);
    bool loop() const { return m_loop; }
    void setLoop(bool loop) { m_loop = loop; }
    /// Loudness 0..1 (clamped).
    float volume() const { return m_volume; }
    void setVolume(float volume);
    /// A muted source keeps playing (and advancing) silently.
    bool mute() const { return m_mute; }
    void setMute(bool mute) { m_mute = mute; }
    /// Plays the clip from its start each time the source switches on.
    bool playOnWake() const { return m_playOnWake; }
    void setPlayOnWake(bool play) { m_playOnWake = play; }

    /// Plays the clip from its start (ignored with no clip or while switched off).
    void play();
    /// Stops the clip and every one-shot; the position goes back to 0.
    void stop();
    /// Holds the clip and the one-shots where they are.
    void pause();
    /// Continues a paused source from where it was held.
    void unpause();
    /// Plays `clip` once from its start, overlapping the main clip and earlier one-shots.
    void playOneShot(AudioClipPtr clip, float volumeScale = 1);

    /// The main clip is playing (not paused, not stopped, not past its end).
    bool isPlaying() const { return m_playing && !m_paused; }
    bool isPaused() const { return m_paused; }
    /// Seconds into the main clip.
    float playbackPosition() const { return m_position; }
    /// Moves within the main clip (clamped to its length).
    void setPlaybackPosition(float seconds);
    /// One-shots still sounding, oldest first.
    const std::vector<OneShot>& oneShots() const { return m_oneShots; }
    /// Something is audible right now: the clip or a one-shot, not muted, volume above 0.
    bool audible() const;

    void onSwitchOn() override;
    void onSwitchOff() override;
    void onFrame() override;

  private:
    AudioClipPtr m_clip;
    bool m_loop = false;
    float m_volume = 1;
    bool m_mute = false;
    bool m_playOnWake = false;
    bool m_playing = false;
    bool m_paused = false;
    float m_position = 0;
    int64_t m_startFrame = 0;
    std::vector<OneShot> m_oneShots;
};

}  // namespace br
