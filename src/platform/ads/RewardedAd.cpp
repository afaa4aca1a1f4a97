/*
 * Loads a rewarded video, tracks whether it is ready, and passes the callbacks of its showing on
 * to the ad's events. A fill sets m_loaded and show() spends it, so each showing needs its own
 * load. Load answers hold the ad weakly, while the hooks of a showing own it.
 */
#include "platform/ads/RewardedAd.h"

#include "platform/ads/AdsSdk.h"

namespace br {

RewardedAd::RewardedAd(AdsSdk& sdk, std::string adUnitId) : m_sdk(&sdk), m_adUnitId(std::move(adUnitId)) {}

std::shared_ptr<RewardedAd> RewardedAd::create(AdsSdk& sdk, std::string adUnitId) {
    return std::make_shared<RewardedAd>(sdk, std::move(adUnitId));
}

void RewardedAd::loadAd(const AdRequest& request) {
    AdsSdk* sdk = m_sdk.get();
    if (!sdk) return;
    const uint64_t generation = ++m_generation;
    // A new load gives up the current ad at once, so nothing can be shown until the answer; a
    // failed answer therefore has no flag to clear.
    m_loaded = false;
    std::weak_ptr<RewardedAd> weak = weak_from_this();
    sdk->requestLoad({AdFormat::Rewarded, m_adUnitId, request},
                     [weak, generation](const std::optional<AdError>& error) {
                         auto self = weak.lock();
                         // Only the newest load may answer: after a second loadAd() the first
                         // one's number no longer matches, and its result raises no event.
                         if (!self || self->m_generation != generation) return;
                         if (error) {
                             self->failedToLoad.raise(*error);
                             return;
                         }
                         self->m_loaded = true;
                         self->loaded.raise();
                     });
}

void RewardedAd::show() {
    AdsSdk* sdk = m_sdk.get();
    if (!sdk) return;
    std::weak_ptr<RewardedAd> weak = weak_from_this();
    if (!m_loaded) {
        // Deferred so that failedToShow doesn't run inside the caller's show(); the weak pointer
        // lets the ad be released before then.
        sdk->post(0, [weak] {
            if (auto self = weak.lock())
                self->failedToShow.raise(AdError{"The ad is not loaded.", "ad unit: " + self->m_adUnitId});
        });
        return;
    }
    // Cleared before the SDK is called, so a second show() during the video reports "not loaded".
    // A showing that fails doesn't restore it; a new load is needed.
    m_loaded = false;
    // The SDK holds the shown ad until it closes, so its events reach the handlers even when
    // the game has already let go of it.
    auto self = shared_from_this();
    FullScreenHooks hooks;
    hooks.opened = [self] { self->opening.raise(); };
    hooks.rewardEarned = [self](const Reward& reward) { self->earnedReward.raise(reward); };
    hooks.closed = [self] { self->closed.raise(); };
    hooks.failedToShow = [self](const AdError& error) { self->failedToShow.raise(error); };
    sdk->showFullScreen(FullScreenFormat::Rewarded, m_adUnitId, std::move(hooks));
}

}  // namespace br
