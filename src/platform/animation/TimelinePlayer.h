#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

/// How a keyframe eases into the next one.
enum class KeyInterpolation { Linear, Smooth, Step };

/// A pose at a moment of a timeline: world position (metres) and rotation (Euler degrees).
struct PoseKey {
    /// Seconds from the timeline's start.
    float time = 0;
    Vector3 position{0, 0, 0};
    Vector3 eulerAngles{0, 0, 0};
    KeyInterpolation interpolation = KeyInterpolation::Linear;
};

/// Moves one object (a camera rig, a prop) through poses; keys are kept sorted by time.
struct PoseTrack {
    Ref<SceneObject> target;
    std::vector<PoseKey> keys;
};

/// Keeps an object switched on from `start` to `end` seconds and off outside that span.
struct ActivationTrack {
    Ref<SceneObject> target;
    float start = 0;
    float end = 0;
};

/// Plays a cut scene: a fixed duration in game seconds over which pose tracks move their
/// objects and activation tracks switch theirs. It plays from 0 each time it switches on
/// (its object switched on while it is enabled, or it is enabled while its object is on),
/// holds the last pose when it reaches its duration, and is then done.
class TimelinePlayer : public Component {
  public:
    /// Length in game seconds (kept >= 0).
    float duration() const { return m_duration; }
    void setDuration(float seconds);
    /// Starts by itself each time it switches on (default on).
    bool playOnSwitchOn() const { return m_playOnSwitchOn; }
    void setPlayOnSwitchOn(bool play) { m_playOnSwitchOn = play; }

    /// Adds a track; its keys are sorted by time.
    void addPoseTrack(PoseTrack track);
    void addActivationTrack(ActivationTrack track) { m_activations.push_back(std::move(track)); }

    /// Plays from the start (ignored while switched off).
    void play();
    /// Stops where it is; the poses stay as they are.
    void stop() { m_playing = false; }
    bool isPlaying() const { return m_playing; }
    /// Game seconds into the timeline (0..duration).
    float currentTime() const { return m_time; }
    /// Jumps to a moment and applies the tracks there.
    void setCurrentTime(float seconds);
    /// Reached its duration since it last started.
    bool done() const { return m_done; }

    /// Pose of `track` at `seconds`: the keys' values, eased, held before the first and after the last.
    static PoseKey sample(const PoseTrack& track, float seconds);

    void onSwitchOn() override;
    void onSwitchOff() override;
    void onFrame() override;

  private:
    void apply();

    float m_duration = 1;
    bool m_playOnSwitchOn = true;
    std::vector<PoseTrack> m_tracks;
    std::vector<ActivationTrack> m_activations;
    bool m_playing = false;
    bool m_done = false;
    float m_time = 0;
};

}  // namespace br
