#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ads/AdRequest.h"
#include "platform/ads/AdTypes.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace br {

class AdsSdk;

/// An interstitial of one ad unit: load, then show once. Destroying it while its ad is on screen
/// leaves the ad up (the player still closes it) but drops its events.
class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
  public:
    static std::shared_ptr<InterstitialAd> create(AdsSdk& sdk, std::string adUnitId);

    void loadAd(const AdRequest& request);
    /// True once a load filled, until the ad is shown or destroyed.
    bool isLoaded() const { return m_loaded && !m_destroyed; }
    /// Shows the loaded ad full screen; does nothing (logged) when none is loaded.
    void show();
    void destroy();
    bool isDestroyed() const { return m_destroyed; }
    const std::string& adUnitId() const { return m_adUnitId; }

    Event<> loaded;
    /// The shown ad was closed.
    Event<> closed;
    Event<const AdError&> failedToLoad;

    InterstitialAd(AdsSdk& sdk, std::string adUnitId);

  private:
    Ref<AdsSdk> m_sdk;
    std::string m_adUnitId;
    uint64_t m_generation = 0;
    bool m_loaded = false;
    bool m_destroyed = false;
};

}  // namespace br
