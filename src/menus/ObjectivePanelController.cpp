/*
 * Types a message into the panel, then freezes the game until OK. ShowObjectivePanel starts the
 * routine MessageWait, which ends by offering the button and setting the time scale to 0; OK sets
 * it back to 1. The close method instead cancels the routine and leaves the time scale alone.
 */
#include "menus/ObjectivePanelController.h"

#include "gameplay/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiText.h"

namespace br {
namespace {

void setActive(const Ref<SceneObject>& object, bool on) {
    if (object) object->setActive(on);
}

}  // namespace

void ObjectivePanelController::onSwitchOn() {
    instance = this;
}

void ObjectivePanelController::onFirstFrame() {
    setActive(OKButton, false);
}

namespace {

bool playFrozen() {
    const GameManager* game = GameManager::instance.get();
    return game && game->playFrozen();
}

}  // namespace

void ObjectivePanelController::ShowObjectivePanel(const std::string& message) {
    if (playFrozen()) return;
    setActive(ObjPanel, true);
    startRoutine(MessageWait(message));
}

Routine ObjectivePanelController::MessageWait(std::string message) {
    if (ObjText) ObjText->setText("");
    // One character a frame: a second message opened meanwhile types into the same text.
    for (size_t index = 0; index < message.size(); ++index) {
        if (ObjText) ObjText->setText(ObjText->text() + message[index]);
        co_await NextFrame{};
    }
    // Sets the full text once more, which replaces anything another message typed in between.
    if (ObjText) ObjText->setText(message);
    co_await WaitSeconds{kReadSeconds};
    // The freeze comes after the wait, which counts game time and would not end at time scale 0.
    setActive(OKButton, true);
    engine().setTimeScale(0);
}

void ObjectivePanelController::OK() {
    // While another panel holds play frozen, the time scale stays with that panel.
    if (!playFrozen()) engine().setTimeScale(1);
    if (GameManager* game = GameManager::instance.get()) game->PlayClick();
    setActive(ObjPanel, false);
    setActive(OKButton, false);
}

void ObjectivePanelController::close() {
    // A routine left running would later show OK and set the time scale to 0 behind the other
    // panel.
    stopAllRoutines();
    setActive(ObjPanel, false);
    setActive(OKButton, false);
}

}  // namespace br
