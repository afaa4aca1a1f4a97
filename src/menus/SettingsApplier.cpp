/*
 * Applies the stored settings on wake through the panel's static function, so no panel object is
 * needed.
 */
#include "menus/SettingsApplier.h"

#include "menus/SettingsPanelController.h"

namespace br {

void SettingsApplier::onWake() {
    SettingsPanelController::applyStored(engine());
}

}  // namespace br
