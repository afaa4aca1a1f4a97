#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ads/AdSettings.h"
#include "platform/ads/AdTypes.h"

namespace br {

class AppOpenAds;
class InitializePlaymakerAds;
class SideBannerAds;

/// The ad units of one format, by tier.
struct AdTierUnits {
    std::string high;
    std::string medium;
    std::string low;
};

/// Ad unit identifiers, privacy settings and outbound addresses. The content loader reads them from
/// assets/ads.json (content/AdsLoader.h); a bad file is refused as a whole.
struct AdsConfig {
    /// File name of the defaults inside the assets directory.
    static constexpr std::string_view kFileName = "ads.json";
    /// Longest ad unit identifier accepted, in bytes.
    static constexpr std::size_t kMaxUnitLength = 200;

    bool appOpenIsTest = false;
    ScreenOrientation appOpenOrientation = ScreenOrientation::Portrait;
    AdTierUnits appOpen;
    AdTierUnits rectangleBanner;
    AdTierUnits splashInterstitial;
    AdTierUnits interstitial;
    AdTierUnits topBanner;
    AdTierUnits rewardedVideo;
    /// Consent, audience and debug settings of the ads wrapper.
    AdSettings settings;
    /// The store's rating page of the game ("market://details?id=" and the package identifier).
    std::string rateUrl;
    /// The developer's page in the app store.
    std::string developerPageUrl;
    std::string privacyPolicyUrl;

    /// Sets the twelve units of the set-up object.
    void applyTo(InitializePlaymakerAds& setup) const;
    /// Sets the three rectangle-banner units.
    void applyTo(SideBannerAds& banner) const;
    /// Sets the three app-open units, the test switch and the orientation.
    void applyTo(AppOpenAds& appOpen) const;
};

}  // namespace br
