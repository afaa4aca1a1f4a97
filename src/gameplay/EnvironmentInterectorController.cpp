/*
 * Turns the bus's contacts with tagged volumes into game events, mostly by calling the current
 * GameManager or switching its objects. Entering a volume acts at once, while the final stop needs
 * the bus to stay until the shared progress bar is full. Then finalStopReached holds the bus,
 * marks the route as finished and opens the doors, which leads on to the level's completion.
 */
#include "gameplay/EnvironmentInterectorController.h"

#include "driving/CameraController.h"
#include "gameplay/GameManager.h"
#include "gameplay/PassengerController.h"
#include "gameplay/SavedKeys.h"
#include "gameplay/ZoneFootprint.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Slider.h"

namespace br {
namespace {

void setActive(const Ref<SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}

// The animator sits on the volume's parent; without a parent or an animator nothing happens.
void setGrill(SceneObject& volume, bool on) {
    SceneObject* parent = volume.parent();
    if (Animator* animator = parent ? parent->getComponent<Animator>() : nullptr)
        animator->setBool("isGrillOn", on);
}

Slider* progressBar() {
    GameManager* gm = GameManager::instance.get();
    return gm ? gm->progressSlider.get() : nullptr;
}

}  // namespace

void EnvironmentInterectorController::onTriggerEntered(Collider& other) {
    SceneObject& volume = other.object();
    GameManager* gm = GameManager::instance.get();
    if (volume.compareTag(kCheckPointTag)) {
        // Switched off so the same checkpoint cannot fire again.
        volume.setActive(false);
        if (gm) {
            setActive(gm->particleCP, true);
            setActive(gm->checkpointSound, true);
        }
        // Ends the effect and sound started above. The call goes by name, so the string must match
        // the method and its BR_METHODS entry.
        invoke("ParticleOff", kCheckpointEffectSeconds);
    }
    if (volume.compareTag(kAnimatedCheckPointTag)) setGrill(volume, true);
    if (volume.compareTag(kFinalPointTag)) {
        if (Slider* bar = progressBar()) {
            bar->object().setActive(true);
            // Each arrival starts the dwell from nothing; onTriggerLeft empties the bar as well,
            // so partial stays do not add up.
            bar->setValue(0);
        }
    }
    if (volume.compareTag(kCutSceneTag)) {
        volume.setActive(false);
        if (gm) gm->CutSceneOnTriggerFunc(object().getComponent<Rigidbody>());
    }
    if (volume.compareTag(kWaterTag) && gm) gm->GameFailFor(GameManager::FailReason::Water);
}

void EnvironmentInterectorController::onTriggerStayed(Collider& other) {
    SceneObject& volume = other.object();
    if (!volume.compareTag(kFinalPointTag)) return;
    Slider* bar = progressBar();
    if (!bar) return;
    // The bar fills while the bus stands wholly inside the marking, as at a passenger stop.
    const BoxCollider* zone = volume.getComponent<BoxCollider>();
    const BoxCollider* hull = hullOf(object());
    // The inside test applies only when both boxes exist; if either is missing, touching the
    // volume is enough to fill the bar.
    if (zone && hull && !standsInside(*hull, *zone)) return;
    // The bar's maximum is the dwell in seconds: with a maximum of 3 and steps of 0.02 s it takes
    // about 150 steps. isEntered lets the stop complete only once.
    bar->setValue(bar->value() + time().fixedDeltaTime);
    if (bar->value() >= bar->maxValue() && !isEntered) finalStopReached(volume);
}

void EnvironmentInterectorController::finalStopReached(SceneObject& volume) {
    GameManager* gm = GameManager::instance.get();
    isEntered = true;
    if (Slider* bar = progressBar()) bar->object().setActive(false);
    if (CameraController* cams = CameraController::instance.get()) cams->SetDoorCam();
    if (gm && !gm->BusControlObjects.empty()) setActive(gm->BusControlObjects[0], false);
    if (gm && !gm->PlayerBusses.empty()) {
        // The index is used unchecked below, so it has to lie within the fleet; an empty fleet is
        // ruled out first.
        const int bus = selectedBus(engine().settings(), static_cast<int>(gm->PlayerBusses.size()));
        SceneObject* vehicle = gm->PlayerBusses[static_cast<size_t>(bus)].get();
        if (Rigidbody* body = vehicle ? vehicle->getComponent<Rigidbody>() : nullptr)
            body->setConstraints(RigidbodyConstraints::FreezeAll);
    }
    std::vector<SceneObject*> seated = engine().findAllWithTag(kPassengerTag);
    Log::debug(std::to_string(seated.size()));
    // Must come before DoorOpen, which raises the door event straight away to the handlers
    // registered by then.
    for (SceneObject* passenger : seated)
        if (auto* controller = passenger->getComponent<PassengerController>()) controller->setEnabled(true);
    // DoorOpen reads this flag to send everyone out and to schedule GameComplete, so it is set
    // before that call.
    isFinalPoint = true;
    volume.setActive(false);
    if (gm) gm->DoorOpen();
}

void EnvironmentInterectorController::onTriggerLeft(Collider& other) {
    SceneObject& volume = other.object();
    if (volume.compareTag(kAnimatedCheckPointTag)) setGrill(volume, false);
    if (volume.compareTag(kFinalPointTag)) {
        if (Slider* bar = progressBar()) {
            bar->setValue(0);
            bar->object().setActive(false);
        }
    }
}

void EnvironmentInterectorController::onContact(const Contact& contact) {
    // Compares the tag of the other side of the contact, so ordinary bumps end here.
    if (contact.otherTag() != kGameOverTag) return;
    if (GameManager* gm = GameManager::instance.get()) gm->GameFailFor(GameManager::FailReason::Barrier);
}

void EnvironmentInterectorController::ParticleOff() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    setActive(gm->particleCP, false);
    setActive(gm->checkpointSound, false);
}

void EnvironmentInterectorController::AlertOff() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    setActive(gm->alert, false);
    setActive(gm->alertSound, false);
}

}  // namespace br
