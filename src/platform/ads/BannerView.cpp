/*
 * Tracks whether a banner has an ad and whether it is hidden; it draws nothing itself, and
 * isVisible() combines the flags. Each loadAd() takes a new generation number, which its answer
 * must still match to change the view or raise an event.
 */
#include "platform/ads/BannerView.h"

#include "platform/ads/AdsSdk.h"

namespace br {

BannerView::BannerView(AdsSdk& sdk, std::string adUnitId, AdSize size, AdPosition position)
    : m_sdk(&sdk), m_adUnitId(std::move(adUnitId)), m_size(size), m_position(position) {}

std::shared_ptr<BannerView> BannerView::create(AdsSdk& sdk, std::string adUnitId, AdSize size,
                                               AdPosition position) {
    auto view = std::make_shared<BannerView>(sdk, std::move(adUnitId), size, position);
    sdk.registerBanner(view);
    return view;
}

void BannerView::loadAd(const AdRequest& request) {
    AdsSdk* sdk = m_sdk.get();
    if (!sdk || m_destroyed) return;
    const uint64_t generation = ++m_generation;
    // A new load cancels an earlier hide(). m_loaded is left alone, so an ad already in the view
    // stays up until the answer, and only a failure takes it down.
    m_hidden = false;
    std::weak_ptr<BannerView> weak = weak_from_this();
    sdk->requestLoad({AdFormat::Banner, m_adUnitId, request},
                     [weak, generation](const std::optional<AdError>& error) {
                         auto self = weak.lock();
                         // With loads 1 and 2 in flight, m_generation is 2, so the answer to load
                         // 1 is dropped whichever comes first.
                         if (!self || self->m_destroyed || self->m_generation != generation) return;
                         if (error) {
                             self->m_loaded = false;
                             self->failedToLoad.raise(*error);
                             return;
                         }
                         self->m_loaded = true;
                         self->loaded.raise();
                     });
}

void BannerView::show() {
    m_hidden = false;
}

void BannerView::hide() {
    m_hidden = true;
}

void BannerView::destroy() {
    m_destroyed = true;
    m_loaded = false;
    loaded.clear();
    failedToLoad.clear();
}

}  // namespace br
