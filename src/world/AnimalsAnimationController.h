#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace br {

class Animator;
class PathMover;
class SphereCollider;

/// A roaming animal near the truck route. Each time it is switched on it picks a behaviour
/// (walk, run, fight or eat) and stands idle at the start of its path; while the player is inside
/// its trigger it plays the behaviour and a walker or runner moves along its path, and it stops
/// and idles when the player leaves. Fighters and eaters have their trigger switched off, so
/// they stay idle.
class AnimalsAnimationController : public Component {
  public:
    /// Triggers "idle", "walk", "run", "fight", "eat".
    Ref<Animator> animalAnim;
    /// The player is inside the trigger and the behaviour has started.
    bool oneTimeEnter = false;
    Ref<PathMover> splineAnimal;
    Ref<SphereCollider> sphereCollider;
    /// 0 walk, 1 run, 2 fight, 3 eat.
    int randomAnim = 0;

    /// Path speeds in metres per second of game time.
    static constexpr float kWalkSpeed = 2;
    static constexpr float kRunSpeed = 4;

    void onSwitchOn() override;
    void onTriggerEntered(Collider& other) override;
    void onTriggerLeft(Collider& other) override;

    /// Fires the animation trigger of the chosen behaviour.
    void GeneralAnimationFunc();

    /// The animation trigger of behaviour `randomAnim` ("walk", "run", "fight", "eat").
    static const char* behaviourTrigger(int randomAnim);
};

}  // namespace br
