#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdTier.h"
#include "platform/ads/AdTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace br {

class AppOpenAd;

/// Keeps up to three app-open ads ready, one per ad-unit tier (high, medium, low), and shows one
/// on request. The tiers load on their own, one second after start and again after every app-open
/// ad closed or failed to show; the order of fallback is the order in which callers ask.
///
/// An app-open ad greets a player coming back to the game, so none is shown while another
/// full-screen ad is up or within kQuietSecondsAfterFullScreenAd after an interstitial or a reward
/// video closed: coming back from an ad is not coming back to the game, and a second ad there
/// would take the tap meant for the screen behind it.
class AppOpenAds : public Component {
  public:
    /// Real seconds after an interstitial or reward video closed in which no app-open ad shows.
    static constexpr double kQuietSecondsAfterFullScreenAd = 5;

    /// `adUnitId` is the configured unit every tier starts with.
    explicit AppOpenAds(const std::string& adUnitId = {});

    /// When true the high tier loads the SDK's test unit instead of `admobOpenAppAdsId`.
    bool isTest = true;
    /// Orientation sent with every load.
    ScreenOrientation Orientation = ScreenOrientation::Portrait;
    /// Ad units of the high, medium and low tier (configuration).
    std::string admobOpenAppAdsId;
    std::string admobOpenAppAdsIdMed;
    std::string admobOpenAppAdsIdLow;
    /// The ad each tier holds, or none.
    std::shared_ptr<AppOpenAd> admobOpenAppAd;
    std::shared_ptr<AppOpenAd> admobOpenAppAdMed;
    std::shared_ptr<AppOpenAd> admobOpenAppAdLow;

  private:
    bool isShowingAd = false;
    bool highFail = false;
    bool medFail = false;
    /// Ads the five handlers are subscribed to: an ad that failed to present stays held and may be
    /// shown again, and must not gain a second set of handlers.
    std::vector<std::weak_ptr<AppOpenAd>> subscribedAds;

  public:
    /// The shared instance, set when the controller wakes.
    static inline Ref<AppOpenAds> instance;

    /// True when that tier holds an ad.
    bool IsOpenAppAdAvailable() const { return admobOpenAppAd != nullptr; }
    bool IsOpenAppAdAvailableMed() const { return admobOpenAppAdMed != nullptr; }
    bool IsOpenAppAdAvailableLow() const { return admobOpenAppAdLow != nullptr; }

    /// Shows that tier's ad unless it holds none, an app-open ad is on screen, or another
    /// full-screen ad is up or closed less than kQuietSecondsAfterFullScreenAd ago.
    void ShowOpenAppAdIfAvailable();
    void ShowOpenAppAdIfAvailableMed();
    void ShowOpenAppAdIfAvailableLow();

    /// Asks for a new ad for that tier.
    void LoadOpenAppAd();
    void LoadOpenAppAdMed();
    void LoadOpenAppAdLow();

    BR_METHODS(AppOpenAds, LoadOpenAppAd, LoadOpenAppAdMed, LoadOpenAppAdLow)

    void onWake() override;
    void onFirstFrame() override;

  private:
    using Tier = adtier::Tier;
    using enum adtier::Tier;

    void HandleAdDidDismissFullScreenContent();
    void HandleAdFailedToPresentFullScreenContent(const AdError& error);
    void HandleAdDidPresentFullScreenContent();
    void HandleAdDidRecordImpression();
    void HandlePaidEvent(const AdValue& value);

    void load(Tier tier);
    void show(Tier tier);
    void loadAll();
    void subscribeOnce(const std::shared_ptr<AppOpenAd>& ad);
    bool nearAnotherFullScreenAd() const;
    std::shared_ptr<AppOpenAd>& held(Tier tier);
};

}  // namespace br
