/*
 * Vibrates the device for the given milliseconds, but only while the saved vibration setting reads
 * 1.
 */
#include "gameplay/Haptics.h"

#include "gameplay/SavedKeys.h"
#include "platform/core/AppServices.h"
#include "platform/core/SettingsStore.h"

namespace br {

void Haptics::buzz(Engine& engine, int milliseconds) {
    if (engine.settings().getInt(SavedKeys::kVibration, kVibrationDefault) == 1)
        engine.app().vibrate(milliseconds);
}

}  // namespace br
