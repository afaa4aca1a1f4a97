#include "driving/StartAtTheWheel.h"

#include "driving/CameraBlend.h"
#include "driving/GameControl.h"
#include "driving/LeftJoystickPlayerController.h"
#include "gameplay/GameManager.h"
#include "platform/core/SceneObject.h"

namespace br {

void StartAtTheWheel::onFrame() {
    GameManager* gm = GameManager::instance.get();
    // Hands-free: the objective is read and acknowledged as soon as it can be.
    if (cruise && gm && gm->okBtnObjective && gm->okBtnObjective->activeInHierarchy())
        gm->ObjectiveOkBtnClick();
    if (!gm || gm == m_done || !gm->CharacterObj || !gm->selectedVehicle) return;
    auto* walker = gm->CharacterObj->getComponent<LeftJoystickPlayerController>();
    SceneObject* door = gm->selectedVehicle->findChild(LeftJoystickPlayerController::kDriveInTag);
    if (!walker || !door || !gm->CharacterObj->activeInHierarchy()) return;
    m_done = gm;
    // Straight in: the bus camera has no on-foot view to glide from.
    if (gm->cameraBus)
        if (auto* blend = gm->cameraBus->getComponent<CameraBlend>()) blend->cancel();
    walker->getIn(*door);
    if (cruise && GameControl::instance) GameControl::instance->RaceButtonPressed();
}

}  // namespace br
