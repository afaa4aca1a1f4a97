/*
 * Runs a pedestrian that walks a path, halts for the player's bus and falls when hit. A delayed
 * lookup supplies the bus; from then on each frame compares its distance with the stop and release
 * ranges. Stopping pauses the path mover and release resumes it, whereas a hit stops the mover and
 * starts it afresh after the fall. The static flag GameManager::triggerWalker is shared by all
 * pedestrians, while collided and audioPlay belong to each one.
 */
#include "world/CivilianController.h"

#include <glm/geometric.hpp>

#include "gameplay/GameManager.h"
#include "gameplay/SavedKeys.h"
#include "platform/animation/Animator.h"
#include "platform/animation/PathMover.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"

namespace br {

void CivilianController::onFirstFrame() {
    // Until this lookup finds a bus, onFrame returns early and distance has no effect, though
    // contacts are still handled.
    invoke("PlayerFindFunc", kPlayerFindDelay);
    SceneObject& self = object();
    walkerSpline = self.getComponent<PathMover>();
    animator = self.getComponent<Animator>();
    rigidbody = self.getComponent<Rigidbody>();
    audioSource.clear();
    for (AudioSource* source : self.getComponents<AudioSource>())
        audioSource.emplace_back(source);
}

void CivilianController::PlayerFindFunc() {
    GameManager* gm = GameManager::instance.get();
    if (!gm || gm->PlayerBusses.empty()) return;
    const int bus = selectedBus(engine().settings(), static_cast<int>(gm->PlayerBusses.size()));
    playerObj = gm->PlayerBusses[static_cast<size_t>(bus)];
}

void CivilianController::onFrame() {
    SceneObject* bus = playerObj.get();
    if (!bus) return;
    const Vector3 busAt = bus->transform().position();
    const float d = glm::distance(transform().position(), busAt);
    // A bus at 7 m stops the walker and one at 12 m can release it; at 9 m neither branch runs, so
    // the state does not flicker around a single limit. The collided test keeps a knocked-over
    // pedestrian from being stopped again.
    if (d <= kStopDistance && !collided) {
        // Runs every frame while the bus is near, so the figure keeps turning to follow it.
        stopForBus(busAt);
        return;
    }
    if (d >= kReleaseNear && d <= kReleaseFar && GameManager::triggerWalker) release();
}

void CivilianController::stopForBus(const Vector3& bus) {
    if (PathMover* mover = walkerSpline.get()) {
        mover->setEnabled(false);
        mover->pause();
    }
    if (Animator* a = animator.get()) a->setBool("isStop", true);
    if (Rigidbody* body = rigidbody.get()) body->setKinematic(true);
    // Faces the bus at its own height, so the figure stays upright.
    const Vector3 at = transform().position();
    // With the bus directly above or below there is no horizontal direction to face, so the turn
    // is skipped.
    if (glm::length(Vector2(bus.x - at.x, bus.z - at.z)) > 1e-4f) transform().lookAt({bus.x, at.y, bus.z});
    GameManager::triggerWalker = true;
    OneTimeAudioPlay();
}

void CivilianController::release() {
    // An upright turn by the quaternion's y component, in degrees: within a degree of the world's
    // forward until the path mover turns the figure along its path again.
    transform().setRotation(Quat::euler(0, transform().rotation().y, 0));
    GameManager::triggerWalker = false;
    if (PathMover* mover = walkerSpline.get()) {
        mover->setEnabled(true);
        mover->resume();
    }
    if (Animator* a = animator.get()) a->setBool("isStop", false);
    // Lets the next stop play its sound again.
    audioPlay = false;
}

void CivilianController::OneTimeAudioPlay() {
    // stopForBus calls this every frame, so without the flag the sound would restart continually.
    if (audioPlay) return;
    // A pedestrian without a sound still stops and faces the bus; it just stays silent.
    if (audioSource.empty() || !audioSource.front()) return;
    audioSource.front()->play();
    audioPlay = true;
}

void CivilianController::onContact(const Contact& contact) {
    if (contact.otherTag() != "Player") return;
    collided = true;
    startRoutine(WalkPersonDeathReset());
}

Routine CivilianController::WalkPersonDeathReset() {
    // Has to come before the impulse below, because a kinematic body does not respond to impulses.
    if (Rigidbody* body = rigidbody.get()) body->setKinematic(false);
    if (PathMover* mover = walkerSpline.get()) {
        // The mover is stopped and disabled so that it does not pull the body back onto the path
        // while physics moves it.
        mover->stopMove();
        mover->setEnabled(false);
    }
    if (Animator* a = animator.get()) {
        a->setBool("isStop", false);
        a->setBool("isDeath", true);
    }
    if (Rigidbody* body = rigidbody.get())
        body->addImpulseAtPosition({-kKnockImpulse, 0, 0}, transform().position());

    // Waits in real time, so slowing or pausing game time does not lengthen the fall.
    co_await WaitRealSeconds{kLyingSeconds};

    if (PathMover* mover = walkerSpline.get()) mover->setEnabled(true);
    if (Animator* a = animator.get()) a->setBool("isDeath", false);
    if (PathMover* mover = walkerSpline.get()) mover->startMove();
    // Cleared last, so the bus can stop the pedestrian again only once it is back on its path.
    collided = false;
}

}  // namespace br
