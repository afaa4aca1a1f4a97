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

/// A reward video of one ad unit: load, then show once. The reward is earned only when the video
/// plays to its end; closing it early earns nothing.
class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
  public:
    static std::shared_ptr<RewardedAd> create(AdsSdk& sdk, std::string adUnitId);

    void loadAd(const AdRequest& request);
    /// True once a load filled, until the ad is shown.
    bool isLoaded() const { return m_loaded; }
    /// Plays the loaded video full screen; without one, failedToShow follows on the main loop.
    void show();
    const std::string& adUnitId() const { return m_adUnitId; }

    Event<> loaded;
    /// The video played to its end.
    Event<const Reward&> earnedReward;
    Event<const AdError&> failedToLoad;
    Event<> closed;
    /// The video came on screen.
    Event<> opening;
    Event<const AdError&> failedToShow;

    RewardedAd(AdsSdk& sdk, std::string adUnitId);

  private:
    Ref<AdsSdk> m_sdk;
    std::string m_adUnitId;
    uint64_t m_generation = 0;
    bool m_loaded = false;
};

}  // namespace br
