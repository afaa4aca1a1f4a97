// GameManager: the cut-scene routines (the level-start one of the truck levels and the triggered
// one of the bus levels).
#include "driving/GameControl.h"
#include "gameplay/CheckPointController.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelRules.h"
#include "gameplay/SavedKeys.h"
#include "platform/animation/Animator.h"
#include "platform/animation/TimelinePlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/physics/Rigidbody.h"
#include "world/AnimalTruckController.h"

namespace br {
namespace {

// An unset reference is skipped, so a cut scene still runs through when the scene leaves some
// objects out.
void setActive(const Ref<SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace

// Everything before the wait sets the cut scene up and everything after it hands play over to the
// truck, so the hand-over steps must stay below the co_await.
Routine GameManager::CutSceneWork() {
    if (!isTruckLevel(levelNo)) co_return;
    // Levels count from 1 and the list from 0, so level 4 reads entry 3; a list too short for the
    // level gives an empty reference, a zero wait and still the full hand-over.
    const Ref<SceneObject> scene = levelNo >= 1 && static_cast<size_t>(levelNo) <= allCutScenes.size()
                                       ? allCutScenes[levelNo - 1]
                                       : Ref<SceneObject>();
    if (AudioSource* music = gp.get()) music->stop();
    setActive(scene, true);
    setActive(cinematicCam, true);

    const TimelinePlayer* timeline = scene ? scene->getComponent<TimelinePlayer>() : nullptr;
    co_await WaitSeconds{timeline ? timeline->duration() : 0.0};

    setActive(scene, false);
    setActive(cinematicCam, false);
    AnimalTruckController* truck = AnimalTruckController::instance.get();
    if (truck) {
        // Level 4 shows level4Animals; the only other level that gets here, 10, shows
        // level7Animals.
        setActive(levelNo == 4 ? truck->level4Animals : truck->level7Animals, true);
        if (Animator* slider = truck->sliderAnim.get()) slider->setTrigger("SliderClose");
    }
    setActive(truckControls, true);
    m_openingHoldsMusic = false;
    // The music comes back only for a player who has it on.
    if (AudioSource* music = gp.get();
        music && engine().settings().getInt(SavedKeys::kMusic, kMusicDefault) == 1)
        music->play();
    if (BusControlObjects.size() > 1) setActive(BusControlObjects[1], true);
    if (CheckPointController* route = CheckPointController::instance.get();
        route && !route->dropPointsAnimals.empty())
        setActive(route->dropPointsAnimals[0], true);
}

void GameManager::CutSceneOnTriggerFunc(Rigidbody* playerRigidBody) {
    startRoutine(CutScenesOnTrigger(playerRigidBody));
}

// The body reference is taken by value, so it lives in the coroutine across the wait, and the
// pointer is fetched from it again afterwards.
Routine GameManager::CutScenesOnTrigger(Ref<Rigidbody> playerRigidBody) {
    const Ref<SceneObject> scene = levelNo >= 1 && static_cast<size_t>(levelNo) <= allCutScenes.size()
                                       ? allCutScenes[levelNo - 1]
                                       : Ref<SceneObject>();
    if (AudioSource* music = gp.get()) music->pause();
    if (GameControl* control = controls.get()) control->btnsReleased();
    // A kinematic body is not moved by forces, which holds the bus until the last step below
    // clears the flag.
    if (Rigidbody* body = playerRigidBody.get()) body->setKinematic(true);
    EnableBusControls(false);
    setActive(cameraBus, false);

    TimelinePlayer* timeline = scene ? scene->getComponent<TimelinePlayer>() : nullptr;
    // Only the timeline component is switched on here; the object carrying it is not activated by
    // this routine.
    if (timeline) timeline->setEnabled(true);
    setActive(cinematicCam, true);

    co_await WaitSeconds{timeline ? timeline->duration() : 0.0};

    EnableBusControls(true);
    const LevelRules rules = levelRules(levelNo);
    if (rules.revealsCheckpointAfterCutScene) setActive(chkPointAndArrowToOn, true);
    // Levels 6, 7 and 9 keep their object; level 6 also reveals its checkpoint above.
    if (!rules.keepsCutSceneObject) setActive(scene, false);
    setActive(cinematicCam, false);
    setActive(cameraBus, true);
    if (AudioSource* music = gp.get()) music->unpause();
    if (Rigidbody* body = playerRigidBody.get()) body->setKinematic(false);
}

}  // namespace br
