#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace br {

/// Why a load or a show failed.
struct AdError {
    /// One sentence for the log ("No fill.").
    std::string message;
    /// What the ad network answered, for diagnostics (unit, attempt, schedule).
    std::string responseInfo;
};

/// The money one shown ad earned, as the paid event reports it.
struct AdValue {
    /// ISO currency code, e.g. "USD".
    std::string currencyCode;
    /// Value in millionths of the currency unit.
    int64_t value = 0;
};

/// What a watched reward video grants.
struct Reward {
    std::string type;
    double amount = 0;
};

/// The kinds of ad an ad unit serves.
enum class AdFormat { AppOpen, Banner, Interstitial, Rewarded };

/// Full-screen formats, for the renderer.
enum class FullScreenFormat { AppOpen, Interstitial, Rewarded };

/// Screen orientation passed with an app-open load.
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

/// Banner sizes, in density-independent pixels where fixed.
enum class AdSizeKind {
    /// 320 x 50.
    Banner,
    /// 300 x 250.
    MediumRectangle,
    /// Full screen width, 50 high.
    SmartBanner,
    /// Anchored adaptive: full width given at creation, height from the width.
    AnchoredAdaptive,
};

/// A banner's size request.
struct AdSize {
    AdSizeKind kind = AdSizeKind::Banner;
    /// Only for AnchoredAdaptive: the width the banner spans; 0 means the full screen width.
    int adaptiveWidth = 0;
    /// The orientation an anchored adaptive size was made for.
    ScreenOrientation orientation = ScreenOrientation::Portrait;

    static AdSize banner() { return {AdSizeKind::Banner}; }
    static AdSize mediumRectangle() { return {AdSizeKind::MediumRectangle}; }
    static AdSize smartBanner() { return {AdSizeKind::SmartBanner}; }
    /// Anchored adaptive banner spanning the full width in the given orientation.
    static AdSize anchoredAdaptiveFullWidth(ScreenOrientation orientation) {
        return {AdSizeKind::AnchoredAdaptive, 0, orientation};
    }
};

/// Where a banner sits on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

/// Tri-state flags of the request configuration.
enum class TagFlag { Unspecified, False, True };

/// The most mature content an ad may show.
enum class MaxAdContentRating { Unspecified, G, PG, T, MA };

/// Audience settings sent with every request of the run.
struct RequestConfiguration {
    TagFlag tagForChildDirectedTreatment = TagFlag::Unspecified;
    MaxAdContentRating maxAdContentRating = MaxAdContentRating::Unspecified;
    TagFlag tagForUnderAgeOfConsent = TagFlag::Unspecified;
};

/// What initialisation reports: the state of each simulated ad network adapter.
struct InitializationStatus {
    /// (adapter name, state text) in a fixed order.
    std::vector<std::pair<std::string, std::string>> adapters;
    /// "name: state" pairs joined by ", ".
    std::string describe() const {
        std::string out;
        for (const auto& [name, state] : adapters) {
            if (!out.empty()) out += ", ";
            out += name + ": " + state;
        }
        return out;
    }
};

}  // namespace br
