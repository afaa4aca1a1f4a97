#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

class Animator;
class AudioSource;
class PathMover;
class Rigidbody;

/// A pedestrian walking its path. It stops and turns to face the player's bus when the bus
/// comes within 8 m, and walks on once the bus is back between 10 and 18 m away while some
/// pedestrian holds the shared stop flag. A bus that hits it knocks it over; it gets up after
/// 4.5 s of real time and walks its path again from the start. Hitting one does not affect the
/// mission.
class CivilianController : public Component {
  public:
    /// The player's bus; set 1.2 s after the scene starts.
    Ref<SceneObject> playerObj;
    Ref<PathMover> walkerSpline;
    /// Boolean parameters "isStop" and "isDeath".
    Ref<Animator> animator;
    /// Kinematic while walking or stopped, physical while knocked over.
    Ref<Rigidbody> rigidbody;
    /// Every audio source of the pedestrian; only the first one plays the stop sound.
    std::vector<Ref<AudioSource>> audioSource;
    /// Knocked over and not yet back on its feet.
    bool collided = false;
    /// The stop sound played during the current stop.
    bool audioPlay = false;

    /// Metres: the bus this close stops the pedestrian.
    static constexpr float kStopDistance = 8;
    /// Metres: a bus between these distances releases stopped pedestrians.
    static constexpr float kReleaseNear = 10;
    static constexpr float kReleaseFar = 18;
    /// Impulse of the knock, newton-seconds along the world's -X.
    static constexpr float kKnockImpulse = 7;
    /// Real seconds a knocked-over pedestrian lies before walking again.
    static constexpr double kLyingSeconds = 4.5;
    /// Game seconds after the start at which the player's bus is looked up.
    static constexpr double kPlayerFindDelay = 1.2;

    void onFirstFrame() override;
    void onFrame() override;
    void onContact(const Contact& contact) override;

    /// Takes the selected bus of the gameplay controller as the bus to watch.
    void PlayerFindFunc();
    /// Plays the stop sound once per stop.
    void OneTimeAudioPlay();
    /// Knocked over: pushed away, lies for 4.5 real seconds, then walks its path from the start.
    Routine WalkPersonDeathReset();

    BR_METHODS(CivilianController, PlayerFindFunc)

  private:
    void stopForBus(const Vector3& bus);
    void release();
};

}  // namespace br
