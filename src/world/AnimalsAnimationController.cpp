/*
 * Gives an animal a random behaviour each time it is switched on and plays it while the player is
 * in its trigger. Switching on caches the components, places the animal at its path's start and
 * leaves it idle with the path mover disabled. Entering the trigger fires the chosen animation and
 * starts the mover; leaving disables the mover and returns to idle. The flag oneTimeEnter pairs
 * the two events.
 */
#include "world/AnimalsAnimationController.h"

#include "platform/animation/Animator.h"
#include "platform/animation/PathMover.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"

namespace br {

const char* AnimalsAnimationController::behaviourTrigger(int behaviour) {
    // The order is tied to the numbers tested in onSwitchOn, where 0 walks and 1 runs; reordering
    // needs both changed.
    static constexpr const char* kTriggers[] = {"walk", "run", "fight", "eat"};
    return behaviour >= 0 && behaviour < 4 ? kTriggers[behaviour] : "idle";
}

void AnimalsAnimationController::onSwitchOn() {
    randomAnim = engine().random().range(0, 4);
    SceneObject& self = object();
    animalAnim = self.getComponent<Animator>();
    splineAnimal = self.getComponent<PathMover>();
    sphereCollider = self.getComponent<SphereCollider>();
    if (Animator* a = animalAnim.get()) a->setTrigger("idle");

    PathMover* mover = splineAnimal.get();
    SceneObject* path = mover ? mover->path() : nullptr;
    // Two points are needed, one to stand on and one to face; with fewer the animal keeps its
    // scene pose.
    if (path && path->childCount() >= 2) {
        transform().setPosition(path->child(0)->transform().position());
        transform().lookAt(path->child(1)->transform().position());
    }
    // With the trigger off, behaviours 2 and 3 get no player contact through it and remain in the
    // idle set above.
    if (SphereCollider* trigger = sphereCollider.get())
        trigger->setEnabled(randomAnim == 0 || randomAnim == 1);
    if (mover) {
        if (randomAnim == 1) mover->setSpeed(kRunSpeed);
        if (randomAnim == 0) mover->setSpeed(kWalkSpeed);
        mover->setEnabled(false);
    }
}

void AnimalsAnimationController::GeneralAnimationFunc() {
    if (Animator* a = animalAnim.get()) a->setTrigger(behaviourTrigger(randomAnim));
}

void AnimalsAnimationController::onTriggerEntered(Collider& other) {
    // The flag ignores further player colliders while the behaviour is running, so the animation
    // and path do not restart.
    if (!other.object().compareTag("Player") || oneTimeEnter) return;
    GeneralAnimationFunc();
    if (PathMover* mover = splineAnimal.get()) {
        mover->setEnabled(true);
        mover->startMove();
    }
    oneTimeEnter = true;
}

void AnimalsAnimationController::onTriggerLeft(Collider& other) {
    if (!other.object().compareTag("Player") || !oneTimeEnter) return;
    if (PathMover* mover = splineAnimal.get()) mover->setEnabled(false);
    if (Animator* a = animalAnim.get()) a->setTrigger("idle");
    oneTimeEnter = false;
}

}  // namespace br
