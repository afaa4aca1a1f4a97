/*
 * Forwards the game's ad requests to the single network source on the same object. Around
 * full-screen requests it also raises `LoadingSecne::adclick` and schedules, by method name, the
 * call that lowers it.
 */
#include "ads/AdsWrapper.h"

#include "ads/AdNetworkSource.h"
#include "menus/LoadingSecne.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace br {

AdsWrapper& AdsWrapper::get(Engine& engine) {
    // A wrapper that belongs to another engine does not count: the current engine gets its own
    // object, and `instance` is pointed at that one below.
    if (AdsWrapper* wrapper = instance.get(); wrapper && &wrapper->engine() == &engine) return *wrapper;
    SceneObject& object = engine.createObject("AdsWrapper");
    engine.keepAlive(object);
    AdsWrapper& wrapper = object.addComponent<AdsWrapper>();
    wrapper.m_source = &object.addComponent<AdNetworkSource>();
    instance = &wrapper;
    return wrapper;
}

void AdsWrapper::onWake() {
    if (!m_source) m_source = object().getComponent<AdNetworkSource>();
    if (!m_source) m_source = &object().addComponent<AdNetworkSource>();
    // Fills only an empty slot; replacing another engine's wrapper is left to get().
    if (!instance) instance = this;
}

AdNetworkSource& AdsWrapper::source() const {
    return *m_source;
}

void AdsWrapper::initialize() {
    m_source->initialize(settings);
}

bool AdsWrapper::isInterstitialAvailable() const {
    return m_source->isInterstitialAvailable();
}

void AdsWrapper::showInterstitial() {
    // Raised before the source is called, so the flag is already up when the ad takes the focus.
    LoadingSecne::adclick = true;
    // No close callback is needed, since the timer lowers the flag, not the closing of the ad.
    m_source->showInterstitial(nullptr);
    invoke("Appopentrue", kInterstitialAdclickSeconds);
}

bool AdsWrapper::isRewardVideoAvailable() const {
    return m_source->isRewardVideoAvailable();
}

void AdsWrapper::showRewardVideo(RewardVideoCallback onClosed) {
    LoadingSecne::adclick = true;
    m_source->showRewardVideo(std::move(onClosed));
    invoke("Appopentrue", kRewardVideoAdclickSeconds);
}

void AdsWrapper::showBanner(BannerPosition position, BannerType type) {
    // One source: a banner it could not show is simply not shown.
    m_source->showBanner(position, type, [this](bool displayed, BannerPosition, BannerType) {
        if (!displayed && settings.debug) Log::debug("ADS: top banner not displayed");
    });
}

void AdsWrapper::Appopentrue() {
    LoadingSecne::adclick = false;
}

}  // namespace br
