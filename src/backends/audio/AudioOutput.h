#pragma once

namespace br {

struct SoundClip;

/// Where AudioDirector's decisions sound: numbered voices, each playing one clip at a time. The
/// director numbers the voices (a number is never used twice) and calls these only when what should
/// sound changes. A call on a voice that is silent (never started, stopped, over, or one the output
/// had no room for) does nothing.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;

    /// Starts `clip` on `voice`, `offsetSeconds` into it, looping or once, at `volume` 0..1; an
    /// offset at or past the end of a clip played once starts nothing. The clip outlives the
    /// voice and keeps its samples where they are, so an output may play them without a copy.
    virtual void play(int voice, const SoundClip& clip, bool loop, float offsetSeconds, float volume) = 0;
    /// The voice's loudness, 0..1.
    virtual void setVolume(int voice, float volume) = 0;
    /// The engine hum's pitch, Hz (its firing frequency), and a loudness factor on top of the
    /// volume, 0..1; only for a voice playing a clip whose `hum` is set.
    virtual void setHum(int voice, float hz, float gain) = 0;
    /// Holds the voice where it is.
    virtual void pause(int voice) = 0;
    /// Goes on from where the voice was held. `positionSeconds` is where the game has it by now,
    /// for an output that cannot hold a voice and starts it again there instead.
    virtual void resume(int voice, float positionSeconds) = 0;
    /// Silences the voice for good.
    virtual void stop(int voice) = 0;
};

}  // namespace br
