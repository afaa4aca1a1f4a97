#include "platform/ads/InterstitialAd.h"

#include "platform/ads/AdsSdk.h"
#include "platform/core/Log.h"

namespace br {

InterstitialAd::InterstitialAd(AdsSdk& sdk, std::string adUnitId)
    : m_sdk(&sdk), m_adUnitId(std::move(adUnitId)) {}

std::shared_ptr<InterstitialAd> InterstitialAd::create(AdsSdk& sdk, std::string adUnitId) {
    return std::make_shared<InterstitialAd>(sdk, std::move(adUnitId));
}

void InterstitialAd::loadAd(const AdRequest& request) {
    AdsSdk* sdk = m_sdk.get();
    if (!sdk || m_destroyed) return;
    const uint64_t generation = ++m_generation;
    m_loaded = false;
    std::weak_ptr<InterstitialAd> weak = weak_from_this();
    sdk->requestLoad({AdFormat::Interstitial, m_adUnitId, request},
                     [weak, generation](const std::optional<AdError>& error) {
                         auto self = weak.lock();
                         if (!self || self->m_destroyed || self->m_generation != generation) return;
                         if (error) {
                             self->failedToLoad.raise(*error);
                             return;
                         }
                         self->m_loaded = true;
                         self->loaded.raise();
                     });
}

void InterstitialAd::show() {
    AdsSdk* sdk = m_sdk.get();
    if (!sdk || !isLoaded()) {
        Log::warning("ADS: interstitial of " + m_adUnitId + " is not loaded; nothing to show");
        return;
    }
    // An interstitial is shown once; it needs a new load to show again.
    m_loaded = false;
    // The SDK holds the shown ad until it closes, so its events reach the handlers even when
    // the game has already let go of it.
    auto self = shared_from_this();
    FullScreenHooks hooks;
    hooks.closed = [self] {
        if (!self->m_destroyed) self->closed.raise();
    };
    sdk->showFullScreen(FullScreenFormat::Interstitial, m_adUnitId, std::move(hooks));
}

void InterstitialAd::destroy() {
    m_destroyed = true;
    m_loaded = false;
    loaded.clear();
    closed.clear();
    failedToLoad.clear();
}

}  // namespace br
