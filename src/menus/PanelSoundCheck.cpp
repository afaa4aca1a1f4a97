/*
 * Reads the music setting afresh at each switch-on, so a change made while the panel was hidden
 * counts the next time it opens.
 */
#include "menus/PanelSoundCheck.h"

#include "gameplay/SavedKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"

namespace br {

void PanelSoundCheck::onSwitchOn() {
    thisSource = object().getComponent<AudioSource>();
    if (!thisSource) return;
    if (engine().settings().getInt(SavedKeys::kMusic, kMusicDefault) == 1) thisSource->play();
}

}  // namespace br
