/*
 * Starts a reward video if one is available and otherwise shows a network-error toast; a small
 * helper words the closing log line.
 */
#include "menus/RewardVideo.h"

#include "ads/AdsWrapper.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

namespace br {

// True means only that the video was requested; whether it was completed is for `onClosed` to
// learn. On false, `onClosed` is dropped without being called.
bool showRewardVideoOrToast(Engine& engine, Vector2 toastAt, RewardVideoCallback onClosed) {
    AdsWrapper& ads = AdsWrapper::get(engine);
    if (!ads.isRewardVideoAvailable()) {
        // Without a UI system there is no toast, but the caller still gets false.
        if (UiSystem* ui = UiSystem::of(engine))
            ui->showToast(kNetworkErrorToast, kNetworkErrorToastSeconds,
                          ui->screenPoint(toastAt.x, toastAt.y));
        return false;
    }
    ads.showRewardVideo(std::move(onClosed));
    return true;
}

std::string rewardClosedLine(const std::string& advertiser, bool completed) {
    return "Closed rewarded from: " + advertiser + " -> Completed " + (completed ? "True" : "False");
}

}  // namespace br
