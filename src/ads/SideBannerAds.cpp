/*
 * Keeps one rectangle banner view on screen and steps down through three ad units as loads fail. A
 * show request picks its tier from the two failure flags, then either starts a load or shows the
 * view already held. Load results come back through handlers connected to the view, which settle
 * the pending callback and, after a failure, may issue the show request again. The failure flags,
 * the held view and the pending callback are shared by all these paths, so the order in which they
 * are updated matters.
 */
#include "ads/SideBannerAds.h"

#include "ads/AdDiagnostics.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/AdsSdk.h"
#include "platform/ads/BannerView.h"
#include "platform/core/Bind.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace br {
namespace {

// Size and screen corner are chosen together from the banner type alone; the requested
// BannerPosition plays no part in them.
struct Placement {
    AdSize size;
    AdPosition screenPosition;
};

// The game always asks for Banner; the other types are kept for completeness.
Placement placementFor(BannerType type) {
    switch (type) {
        case BannerType::Banner:
            return {AdSize::mediumRectangle(), AdPosition::BottomLeft};
        case BannerType::SmartBanner:
            return {AdSize::smartBanner(), AdPosition::Top};
        case BannerType::Adaptive:
            return {AdSize::anchoredAdaptiveFullWidth(ScreenOrientation::Portrait), AdPosition::Top};
    }
    // Reached only when the value matches no enumerator; it then gets the same rectangle as
    // Banner.
    return {AdSize::mediumRectangle(), AdPosition::BottomLeft};
}

}  // namespace

void SideBannerAds::onWake() {
    Instance = this;
    engine().keepAlive(object());
}

void SideBannerAds::onDestroyed() {
    // The view belongs to this controller: take it off the screen with it.
    if (bannerAdView) bannerAdView->destroy();
    bannerAdView.reset();
}

void SideBannerAds::ShowBannerMRECT() {
    // Passing DisplayResult by value hands ShowBanner a copy of the pending callback, so storing
    // it back there leaves the same callback pending.
    ShowBanner(BannerPosition::BOTTOMLEFTRECT, BannerType::Banner, DisplayResult);
}

void SideBannerAds::HideBannerMRECT() {
    if (bannerAdView) bannerAdView->hide();
}

void SideBannerAds::ShowBanner(BannerPosition requestedPosition, BannerType requestedType,
                               DisplayResultCallback callback) {
    bannerUsed = true;
    // With nothing held this is true, so whenever it is false there is a view to show.
    // ShowBannerMRECT asks for the same position and type each time, so its repeated requests
    // reuse the view.
    const bool differs =
        !bannerAdView || position != requestedPosition || bannerType != requestedType || forceReload;
    if (!highFailZum) {
        bannerLoadedhighZum = false;
        DisplayResult = std::move(callback);
        if (differs) {
            LoadBannerHigh(requestedPosition, requestedType);
            return;
        }
        Log::debug("Admob Show high mrec" + bannerIdHighZum);
    } else if (!medFailZum) {
        bannerLoadedmedZum = false;
        DisplayResult = std::move(callback);
        if (differs) {
            LoadBannerMedium(requestedPosition, requestedType);
            return;
        }
        Log::debug("Admob Show med mrec" + bannerIdMediumZum);
    } else {
        bannerLoadedallZum = false;
        // The callback argument is not stored on this path. ShowBannerMRECT passed a copy of
        // DisplayResult, so the pending callback is still in place for the load result.
        if (!bannerAdView) {
            LoadBannerAll(requestedPosition, requestedType);
            return;
        }
        DisplayResult = std::move(callback);
        if (differs) {
            LoadBannerAll(requestedPosition, requestedType);
            return;
        }
        Log::debug("Admob Show low mrec" + bannerIdAllZum);
    }
    // Needs a held view, which is certain here: without one, each branch above has already
    // returned after asking for a load.
    showHeldView();
}

void SideBannerAds::showHeldView() {
    debugLine("Admob Show banner", "Admob Show Banner");
    bannerAdView->show();
    // The tier is worked out from the same flags ShowBanner used, so this sets the mark it has
    // just cleared: with highFailZum true and medFailZum false, that is the medium one.
    loadedMark(highFailZum ? (medFailZum ? kLow : kMedium) : kHigh) = true;
    if (DisplayResult) {
        // The callback is moved out and the member cleared before the call, so it runs once and
        // may set a new DisplayResult without having it wiped afterwards.
        auto callback = std::move(DisplayResult);
        DisplayResult = nullptr;
        callback(true, position, bannerType);
    }
}

void SideBannerAds::LoadBannerHigh(BannerPosition requestedPosition, BannerType requestedType) {
    loadTier(kHigh, requestedPosition, requestedType);
}
void SideBannerAds::LoadBannerMedium(BannerPosition requestedPosition, BannerType requestedType) {
    loadTier(kMedium, requestedPosition, requestedType);
}
void SideBannerAds::LoadBannerAll(BannerPosition requestedPosition, BannerType requestedType) {
    loadTier(kLow, requestedPosition, requestedType);
}

void SideBannerAds::loadTier(Tier tier, BannerPosition requestedPosition, BannerType requestedType) {
    // The rectangle banner has one place; a request for any other would leave no view to load,
    // so it is refused before the held view is touched.
    if (requestedPosition != BannerPosition::BOTTOMLEFTRECT) {
        Log::warning("ADS: the rectangle banner loads only at BOTTOMLEFTRECT; request ignored");
        return;
    }
    if (tier == kHigh) highFailZum = false;
    if (tier == kMedium) medFailZum = false;
    if (bannerAdView) detachAndDestroy();
    // Stored before the load starts, because the result callbacks report these values and the next
    // ShowBanner compares its request with them.
    position = requestedPosition;
    bannerType = requestedType;

    AdsSdk& sdk = AdsSdk::ensure(engine());
    const std::string& unit = tier == kHigh     ? bannerIdHighZum
                              : tier == kMedium ? bannerIdMediumZum
                                                : bannerIdAllZum;
    const Placement placement = placementFor(requestedType);
    bannerAdView = BannerView::create(sdk, unit, placement.size, placement.screenPosition);

    Ref<SideBannerAds> self(this);
    // Both handlers are connected before loadAd, so even an immediate result is heard. The tier is
    // bound in, so the result is credited to the tier that was loaded.
    m_viewHandlers.push_back(bannerAdView->loaded.connect(bind(self, &SideBannerAds::loadSucceeded, tier)));
    m_viewHandlers.push_back(
        bannerAdView->failedToLoad.connect(bind(self, &SideBannerAds::loadFailed, tier)));
    debugLine("Admob  Start Loading Banner", "Admob Start Loading Banner");
    bannerAdView->loadAd(AdRequest{});
}

void SideBannerAds::BannerLoadSuccesHigh() {
    loadSucceeded(kHigh);
}
void SideBannerAds::BannerLoadSuccesMed() {
    loadSucceeded(kMedium);
}
void SideBannerAds::BannerLoadSuccesLow() {
    loadSucceeded(kLow);
}

void SideBannerAds::loadSucceeded(Tier tier) {
    loadedMark(tier) = true;
    debugLine("Admob Banner Loaded", "Admob Banner Loaded");
    // The SDK puts a loaded view on screen by itself; only the caller is told.
    if (DisplayResult) {
        auto callback = std::move(DisplayResult);
        DisplayResult = nullptr;
        callback(true, position, bannerType);
    }
}

void SideBannerAds::BannerLoadFailedHighZum(const AdError& error) {
    loadFailed(kHigh, error);
}
void SideBannerAds::BannerLoadFailedMediumZum(const AdError& error) {
    loadFailed(kMedium, error);
}
void SideBannerAds::BannerLoadFailedLowZum(const AdError& error) {
    loadFailed(kLow, error);
}

void SideBannerAds::loadFailed(Tier tier, const AdError& error) {
    // Indexed by tier, so the order of the texts must follow the values of the Tier enum.
    static constexpr const char* kErrorLine[] = {
        "Admob Banner High fail -> Load error string: ", "Admob Banner Med Fail -> Load error string: ",
        "Admob Banner Low fail -> Load error string: "};
    // Must be set before the retry below, since ShowBanner reads it to choose the tier. One
    // request can thus run through three loads: high fails, medium fails, low is tried. A low
    // failure sets no flag, so later requests try low again.
    if (tier == kHigh) highFailZum = true;
    if (tier == kMedium) medFailZum = true;
    Log::debug(kErrorLine[tier] + error.message);
    Log::debug("Admob Banner -> Response info: " + error.responseInfo);
    if (debug) {
        AdDiagnostics::overlay("Admob Banner Failed To Load ");
        AdDiagnostics::overlay("Admob Banner -> Load error string: " + error.message);
        AdDiagnostics::overlay("Admob Banner -> Response info: " + error.responseInfo);
    }
    if (bannerAdView) detachAndDestroy();
    // The destroyed view must also be let go, or the retry would find a view with matching
    // position and type and try to show it instead of loading.
    bannerAdView.reset();
    loadedMark(tier) = false;
    // The caller hears of the failure before the retry starts, and the callback is used up by
    // then. A successful retry is reported only if a new callback was set in the meantime.
    if (DisplayResult) {
        auto callback = std::move(DisplayResult);
        DisplayResult = nullptr;
        callback(false, position, bannerType);
    }
    // One retry per tier; the fallback flags send it one tier down.
    if (tier == kHigh && !failoneTimeZum) {
        ShowBannerMRECT();
        failoneTimeZum = true;
    } else if (tier == kMedium && !failsecondtimeZum) {
        ShowBannerMRECT();
        failsecondtimeZum = true;
    }
}

void SideBannerAds::detachAndDestroy() {
    // The connections are dropped first, so that nothing raised while the view is being destroyed
    // comes back to this controller.
    m_viewHandlers.clear();
    bannerAdView->destroy();
}

bool& SideBannerAds::loadedMark(Tier tier) {
    return tier == kHigh ? bannerLoadedhighZum : tier == kMedium ? bannerLoadedmedZum : bannerLoadedallZum;
}

void SideBannerAds::debugLine(const std::string& log, const std::string& overlay) {
    if (!debug) return;
    Log::debug(log);
    AdDiagnostics::overlay(overlay);
}

}  // namespace br
