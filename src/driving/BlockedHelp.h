#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

class AudioSource;
struct Contact;

/// On each bus: feels the bus hit something solid. A knock at speed plays the bump sound and
/// shakes the view a little; any touch is remembered, so the game can tell the bus stands against
/// something.
class BumpSensor : public Component {
  public:
    /// Metres per second into the obstacle from which a touch is a bump.
    static constexpr float kBumpSpeed = 1.0f;

    /// Played once per bump (a child "Bump" of the bus).
    Ref<AudioSource> bumpSound;

    /// Game time of the last touch of something solid, and where the bus stood then; negative:
    /// none yet.
    double touchedAt = -1;
    Vector3 touchedWhere{0, 0, 0};
    /// Bumps felt so far.
    int bumps = 0;

    /// Forgets the last touch (the bus was moved away).
    void forget() { touchedAt = -1; }

    void onContact(const Contact& contact) override;
};

/// Helps a driver who has run the bus into something: after he has stood against it for a few
/// seconds with GO held, a prompt suggests reversing (R) and offers RESET, which puts the bus back
/// on the road at the last checkpoint passed (or where the level started), facing the route. The
/// prompt shows only while the driving controls do and the game runs: never during a stop, a cut
/// scene or a result panel. It also shakes the view when the bus bumps into something.
class BlockedHelp : public Component {
  public:
    /// Seconds the bus must stand against something with GO held before the prompt shows.
    static constexpr double kBlockedSeconds = 3;
    /// The bus counts as standing below this speed, m/s, and as moved away this far, metres.
    static constexpr float kStandingSpeed = 0.5f;
    static constexpr float kMovedAway = 2;
    /// The view's shake: metres at its start, seconds it lasts.
    static constexpr float kShakeMetres = 0.12f;
    static constexpr float kShakeSeconds = 0.35f;

    /// A place to put the bus back: on its lane, facing the route.
    struct Resume {
        Vector3 position{0, 0, 0};
        float yawDegrees = 0;
    };
    /// One level's places to go back to.
    struct Level {
        /// The level's root; used while it is switched on.
        Ref<SceneObject> root;
        /// Where the level starts.
        Resume start;
        /// The checkpoints in driving order (each switches off once passed) and the place on the
        /// road at each.
        std::vector<Ref<SceneObject>> checkpoints;
        std::vector<Resume> atCheckpoint;
    };
    std::vector<Level> levels;

    /// The prompt (text and the RESET button); shown only while blocked.
    Ref<SceneObject> prompt;
    /// The driving controls; the prompt shows only while they do.
    Ref<SceneObject> drivingControls;
    /// What is driven; when unset, the bus the game manager has selected.
    Ref<SceneObject> bus;

    static inline Ref<BlockedHelp> instance;

    /// The prompt is showing.
    bool prompting() const { return prompt && prompt->activeSelf(); }
    /// Where RESET would put the bus now.
    Resume resumePoint() const;
    /// Bound to the RESET button: back on the road at the last checkpoint passed, stopped.
    void ResetBus();
    /// The view shakes a little (a bump).
    void shake();

    void onWake() override;
    void onFirstFrame() override;
    void onFrame() override;
    void onAfterFrame() override;

  private:
    SceneObject* driven() const;
    const Level* currentLevel() const;
    bool mayPrompt() const;
    void showPrompt(bool on);

    double m_blockedFor = 0;
    double m_shakeUntil = -1;
    Ref<SceneObject> m_shaken;
    Vector3 m_shakeSet{0, 0, 0};
    Vector3 m_shakeOffset{0, 0, 0};
};

}  // namespace br
