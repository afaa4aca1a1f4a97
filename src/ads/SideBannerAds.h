#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/AdCallbacks.h"
#include "ads/AdSettings.h"
#include "ads/AdTier.h"
#include "ads/BannerTypes.h"
#include "platform/ads/AdTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace br {

class BannerView;

/// The rectangle banner: one medium-rectangle view in the bottom-left corner, loaded from three
/// ad-unit tiers (high, medium, low). The order only goes down: the first failure of the high tier
/// moves every later request to the medium tier, the first medium failure to the low tier, each
/// with one immediate retry. A loaded view is kept and shown again on later requests.
class SideBannerAds : public Component {
  public:
    /// The one held view, or none. Replaced on every load, released after a failed one.
    std::shared_ptr<BannerView> bannerAdView;

  private:
    bool isShowingAd = false;

  public:
    /// The shared instance, set when a `SideBannerAds` wakes.
    static inline Ref<SideBannerAds> Instance;

  private:
    bool debug = false;

  public:
    /// Type of the held view, as last loaded.
    BannerType bannerType = BannerType::Banner;

  private:
    bool forceReload = false;
    bool bannerLoadedhighZum = false;
    bool bannerLoadedmedZum = false;
    bool bannerLoadedallZum = false;
    bool bannerUsed = false;

  public:
    /// Position of the held view, as last loaded.
    BannerPosition position = BannerPosition::BOTTOMLEFTRECT;
    /// Ad units of the high, medium and low tier (configuration).
    std::string bannerIdHighZum;
    std::string bannerIdMediumZum;
    std::string bannerIdAllZum;

  private:
    bool highFailZum = false;
    bool medFailZum = false;

  public:
    /// True once the one retry after a high-tier / medium-tier failure was made.
    bool failoneTimeZum = false;
    bool failsecondtimeZum = false;
    /// Pending display-result callback; only this controller sets it.
    DisplayResultCallback DisplayResult;
    /// The ads wrapper's settings record (not used by the banner itself).
    AdSettings* adSettings = nullptr;

    /// Shows the rectangle banner at BOTTOMLEFTRECT: the held view, or a new load.
    void ShowBannerMRECT();
    /// Hides the held view, if any; it stays held for the next show.
    void HideBannerMRECT();
    /// True while a view is held (loading or loaded).
    bool IsBannerAdAvailable() const { return bannerAdView != nullptr; }
    /// Turns the extra diagnostic lines on or off.
    void setDebug(bool on) { debug = on; }

    void onWake() override;
    void onDestroyed() override;

  private:
    using Tier = adtier::Tier;
    using enum adtier::Tier;

    void ShowBanner(BannerPosition requestedPosition, BannerType requestedType,
                    DisplayResultCallback callback);
    void LoadBannerHigh(BannerPosition requestedPosition, BannerType requestedType);
    void LoadBannerMedium(BannerPosition requestedPosition, BannerType requestedType);
    void LoadBannerAll(BannerPosition requestedPosition, BannerType requestedType);
    void BannerLoadSuccesHigh();
    void BannerLoadSuccesMed();
    void BannerLoadSuccesLow();
    void BannerLoadFailedHighZum(const AdError& error);
    void BannerLoadFailedMediumZum(const AdError& error);
    void BannerLoadFailedLowZum(const AdError& error);

    void loadTier(Tier tier, BannerPosition requestedPosition, BannerType requestedType);
    void loadSucceeded(Tier tier);
    void loadFailed(Tier tier, const AdError& error);
    void showHeldView();
    void detachAndDestroy();
    bool& loadedMark(Tier tier);
    void debugLine(const std::string& log, const std::string& overlay);

    /// This controller's handlers on `bannerAdView`; they go with the view.
    std::vector<Connection> m_viewHandlers;
};

}  // namespace br
