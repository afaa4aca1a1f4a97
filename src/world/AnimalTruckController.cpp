/*
 * Reacts to the trigger volumes the truck enters, told apart by tag: checkpoints give a burst and
 * a short sound, water fails the game, and animal points swap herd objects and advance the
 * delivery. Delivery progress lives in animalDrop, which decides whether a contact is the pick-up
 * or the drop. Follow-up work runs later through named invokes and a routine, which look the game
 * manager up again when they run.
 */
#include "world/AnimalTruckController.h"

#include "gameplay/CheckPointController.h"
#include "gameplay/GameManager.h"
#include "gameplay/SavedKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"

namespace br {
namespace {

void setActive(SceneObject* o, bool on) {
    if (o) o->setActive(on);
}

SceneObject* childOf(const Ref<SceneObject>& parent, size_t index) {
    return parent ? parent->child(index) : nullptr;
}

SceneObject* dropPoint(size_t index) {
    CheckPointController* route = CheckPointController::instance.get();
    // A route with fewer drop points than expected yields null, which setActive ignores.
    if (!route || index >= route->dropPointsAnimals.size()) return nullptr;
    return route->dropPointsAnimals[index].get();
}

}  // namespace

void AnimalTruckController::onFirstFrame() {
    // Without a saved level the number is 1, and animalPoint then takes the level 7 herds, as it
    // does for every level but 4.
    levelNo = engine().settings().getInt(SavedKeys::kLevelNo, 1);
}

void AnimalTruckController::onTriggerEntered(Collider& other) {
    SceneObject& volume = other.object();
    GameManager* gm = GameManager::instance.get();
    if (volume.compareTag(kCheckPointTag)) {
        volume.setActive(false);
        if (ParticleSystem* burst = chkPointParticle.get()) burst->play();
        // The sound object is switched on here and off again by ParticleOff, which leaves it ready
        // to be switched on at the next checkpoint.
        if (gm) setActive(gm->checkpointSound.get(), true);
        // Invoked by name, so the method has to stay listed in BR_METHODS under the same spelling.
        invoke("ParticleOff", kCheckpointSoundSeconds);
    }
    if (volume.compareTag(kWaterTag) && gm) gm->GameFailFor(GameManager::FailReason::Water);
    if (volume.compareTag(kAnimalPointTag)) animalPoint(volume);
}

void AnimalTruckController::animalPoint(SceneObject& point) {
    // The point is switched off at once so that the same volume does not also count as the drop.
    point.setActive(false);
    GameManager* gm = GameManager::instance.get();
    const bool level4 = levelNo == 4;
    const Ref<SceneObject>& onTruck = level4 ? level4Animals : level7Animals;
    const Ref<SceneObject> atPoint =
        gm ? (level4 ? gm->level4Animals : gm->level7Animals) : Ref<SceneObject>();
    // There is no check of which point was touched: the second contact counts as the drop.
    const size_t herd = animalDrop == 0 ? 0 : 1;
    setActive(childOf(onTruck, herd), false);
    setActive(childOf(atPoint, herd), true);
    if (animalDrop == 0) {
        setActive(dropPoint(0), false);
        setActive(dropPoint(1), true);
        animalDrop = 1;
    } else {
        setActive(dropPoint(1), false);
        // The hold started below lasts 1 s and completion comes after 2 s, so the truck is
        // released about a second before the level completes.
        invoke("InvokeGameComplete", kCompleteAfterDrop);
    }
    startRoutine(FreezeUnfreezePlayer());
}

Routine AnimalTruckController::FreezeUnfreezePlayer() {
    GameManager* gm = GameManager::instance.get();
    if (gm) setActive(gm->blackImage.get(), true);
    Rigidbody* body = object().getComponent<Rigidbody>();
    // A kinematic chassis ignores the vehicle's demands, so input cannot move the truck during the
    // hold.
    if (body) body->setKinematic(true);
    co_await WaitSeconds{kFreezeSeconds};
    if (body) body->setKinematic(false);
    // Fetched again because the manager may have gone or been replaced during the wait.
    gm = GameManager::instance.get();
    if (gm) setActive(gm->blackImage.get(), false);
}

void AnimalTruckController::InvokeGameComplete() {
    if (GameManager* gm = GameManager::instance.get()) gm->GameComplete();
}

void AnimalTruckController::ParticleOff() {
    if (GameManager* gm = GameManager::instance.get()) setActive(gm->checkpointSound.get(), false);
}

}  // namespace br
