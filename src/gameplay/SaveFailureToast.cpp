#include "gameplay/SaveFailureToast.h"

#include "platform/core/Engine.h"
#include "platform/core/SettingsStore.h"
#include "platform/ui/UiSystem.h"

namespace br {

void SaveFailureToast::watch(Engine& engine) {
    engine.settings().setSaveFailureHandler([&engine](const std::string& reason) {
        UiSystem* ui = UiSystem::of(engine);
        // Without a screen the store's log line is all there is.
        if (!ui) return;
        ui->showToast(text(reason), kSeconds, ui->screenPoint(0.5f, 0.2f));
    });
}

std::string SaveFailureToast::text(const std::string& reason) {
    return std::string(kPrefix) + reason;
}

}  // namespace br
