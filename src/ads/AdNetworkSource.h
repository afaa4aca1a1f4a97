#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdCallbacks.h"
#include "ads/AdSettings.h"
#include "ads/AdTier.h"
#include "ads/BannerTypes.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/AdTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace br {

class BannerView;
class InterstitialAd;
class RewardedAd;
class AdsSdk;

/// The ads wrapper's one ad network source. Interstitials and reward videos come from three ad
/// units each (high, medium, low), all loaded in parallel and kept ready; a show takes the first
/// suitable tier; a tier whose load failed steps aside for the ones below; failed loads retry up
/// to kMaxRetries times, kRetryDelaySeconds apart. The top-right banner falls down through its
/// three tiers like the rectangle banner. Results reach the game one frame after the app
/// regains focus from the full-screen ad.
class AdNetworkSource : public Component {
  public:
    /// Name reported to the game as the advertiser of its reward videos.
    static constexpr std::string_view kAdvertiserName = "Admob";
    /// Failed loads retried per format before the timed retries stop.
    static constexpr int kMaxRetries = 10;
    /// Game seconds between a failed load and its retry.
    static constexpr double kRetryDelaySeconds = 30;
    /// Game seconds after initialisation at which each tier first loads (high, medium, low).
    static constexpr double kFirstInterstitialLoad[3] = {1, 2.5, 4};
    static constexpr double kFirstRewardedLoad[3] = {5, 6, 7};

    /// Sets the audience and consent extras from `settings`, initializes the SDK and, when it is
    /// ready, schedules the first loads. Once per run; later calls do nothing. `settings` is the
    /// wrapper's record and must outlive this source (both live on the wrapper's object).
    void initialize(const AdSettings& settings);
    bool initializeStarted() const { return m_initStarted; }

    bool isInterstitialAvailable() const;
    /// Shows the first suitable interstitial and at once reloads its tier; `onClosed` (may be
    /// empty) runs one frame after the app regains focus.
    void showInterstitial(std::function<void()> onClosed);
    bool isRewardVideoAvailable() const;
    /// Plays the first suitable reward video; `onClosed` runs once, one frame after the app
    /// regains focus, with completed true only when the video was watched to its end.
    void showRewardVideo(RewardVideoCallback onClosed);
    /// Shows the top-right banner (held view, or a new load of the current tier).
    void showBanner(BannerPosition position, BannerType type, DisplayResultCallback onResult);
    void hideBanner();

    /// Retry counts, for diagnostics.
    int interstitialRetryCount() const { return m_interRetries; }
    int rewardVideoRetryCount() const { return m_rewardRetries; }

    /// The request every load carries: "npa", "is_designed_for_families" and "rdp" extras.
    AdRequest buildRequest() const;

    void LoadInterstitialHigh();
    void LoadInterstitialMed();
    void LoadInterstitialLow();
    void LoadRewardedHigh();
    void LoadRewardedMed();
    void LoadRewardedLow();

    BR_METHODS(AdNetworkSource, LoadInterstitialHigh, LoadInterstitialMed, LoadInterstitialLow,
               LoadRewardedHigh, LoadRewardedMed, LoadRewardedLow)

    void onFrame() override;
    void onAppBackground(bool background) override;
    void onDestroyed() override;

  private:
    using Tier = adtier::Tier;
    using enum adtier::Tier;

    /// The high and medium tiers whose last load failed: passed over until they load again. The
    /// low tier is the last resort and is never passed over.
    struct FailedTiers {
        std::array<bool, 3> failed{};
        void mark(Tier tier) { failed[tier] = tier != kLow; }
        void clear(Tier tier) { failed[tier] = false; }
        bool operator[](Tier tier) const { return failed[tier]; }
    };

    struct InterstitialTier {
        std::shared_ptr<InterstitialAd> ad;
        std::string unit;
        /// This source's handlers on `ad`; replacing the ad lets go of them.
        std::vector<Connection> handlers;
        bool retryDue = false;
        int64_t retryMarkedFrame = 0;
    };
    struct RewardTier {
        std::shared_ptr<RewardedAd> ad;
        std::string unit;
        /// This source's handlers on `ad`; replacing the ad lets go of them.
        std::vector<Connection> handlers;
        bool retryDue = false;
        int64_t retryMarkedFrame = 0;
        /// The ad was handed to show: it can serve no other show until the tier loads anew.
        bool spent = false;
    };

    void loadInterstitial(Tier tier);
    void interstitialLoaded();
    void interstitialFailed(Tier tier, const AdError& error);
    void loadRewarded(Tier tier);
    void loadAllRewarded();
    void rewardedFailed(Tier tier, const AdError& error);
    void rewardedFailedToShow(Tier tier, const AdError& error);
    /// The tier the availability check answers for, or -1 when no video is available.
    int rewardTierToShow() const;
    void rewardedLoaded();
    void rewardedEarned(const Reward& reward);
    void rewardedClosed();
    void deliverReward();

    void loadBanner(Tier tier, BannerPosition position, BannerType type);
    void bannerLoaded(Tier tier);
    void bannerFailed(Tier tier, const AdError& error);
    void showHeldBanner(Tier tier);
    void tellBannerResult(bool displayed);
    void destroyBanner();

    static Routine nextFrameThen(std::function<void()> action);
    void debugLine(const std::string& text) const;
    bool rewardMarked(Tier tier) const;
    AdsSdk& sdk();

    const AdSettings* m_settings = nullptr;
    bool m_initStarted = false;
    std::string m_npa = "0";
    std::string m_families = "false";
    std::string m_rdp = "0";

    std::array<InterstitialTier, 3> m_inter;
    FailedTiers m_interFailed;
    int m_interRetries = 0;
    bool m_interClosePending = false;
    std::vector<std::function<void()>> m_closeCallbacks;

    std::array<RewardTier, 3> m_reward;
    FailedTiers m_rewardFailed;
    int m_rewardRetries = 0;
    bool m_rewardPending = false;
    bool m_rewardEarned = false;
    RewardVideoCallback m_rewardCallback;

    std::array<std::string, 3> m_bannerUnits;
    std::shared_ptr<BannerView> m_bannerView;
    BannerPosition m_bannerPosition = BannerPosition::TOPRIGHT;
    BannerType m_bannerType = BannerType::Banner;
    std::array<bool, 3> m_bannerLoaded = {};
    bool m_bannerFailHigh = false;
    bool m_bannerFailMed = false;
    bool m_bannerForceReload = false;
    DisplayResultCallback m_bannerResult;
    std::vector<Connection> m_bannerHandlers;
};

}  // namespace br
