/*
 * Keeps app-open ads in three slots that load independently, and presents one when asked. onWake
 * settles which copy is the controller, onFirstFrame schedules the first loads, and the load
 * callbacks fill the slots. A show checks the slot and the other full-screen ads, attaches the
 * event handlers and presents the ad. Its dismissal or failure event then loads all the tiers
 * again, which closes the cycle.
 */
#include "ads/AppOpenAds.h"

#include <algorithm>

#include "platform/ads/AdRequest.h"
#include "platform/ads/AdsSdk.h"
#include "platform/ads/AppOpenAd.h"
#include "platform/core/Bind.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace br {
namespace {

// Fills "{0}", "{1}"... with the arguments, as the log lines are written.
std::string format(std::string text, std::initializer_list<std::string> args) {
    // Argument 0 replaces the first "{0}", argument 1 the first "{1}", and so on; an argument
    // whose marker is not in the text is skipped.
    size_t index = 0;
    for (const std::string& arg : args) {
        const std::string marker = "{" + std::to_string(index++) + "}";
        if (const size_t at = text.find(marker); at != std::string::npos)
            text.replace(at, marker.size(), arg);
    }
    return text;
}

}  // namespace

AppOpenAds::AppOpenAds(const std::string& adUnitId)
    : admobOpenAppAdsId(adUnitId), admobOpenAppAdsIdMed(adUnitId), admobOpenAppAdsIdLow(adUnitId) {}

void AppOpenAds::onWake() {
    // One controller serves every scene: a copy placed in a later scene removes itself.
    if (instance && instance.get() != this) {
        engine().destroy(object());
        return;
    }
    instance = this;
    engine().keepAlive(object());
}

void AppOpenAds::onFirstFrame() {
    // A copy turned away in onWake must not schedule loads of its own, should it still reach its
    // first frame.
    if (instance.get() != this) return;
    // Done ahead of the scheduled loads, because load() reads the unit at the moment it runs.
    if (isTest) admobOpenAppAdsId = std::string(AdsSdk::kAppOpenTestAdUnit);
    invoke("LoadOpenAppAd", 1);
    invoke("LoadOpenAppAdMed", 1);
    invoke("LoadOpenAppAdLow", 1);
}

// Returns a reference to the slot itself, so load() can assign a new ad through it.
std::shared_ptr<AppOpenAd>& AppOpenAds::held(Tier tier) {
    return tier == kHigh ? admobOpenAppAd : tier == kMedium ? admobOpenAppAdMed : admobOpenAppAdLow;
}

void AppOpenAds::LoadOpenAppAd() {
    load(kHigh);
}
void AppOpenAds::LoadOpenAppAdMed() {
    load(kMedium);
}
void AppOpenAds::LoadOpenAppAdLow() {
    load(kLow);
}

void AppOpenAds::load(Tier tier) {
    // Indexed by tier, so the order must follow adtier::Tier: kMedium is 1 and picks the Med line.
    static constexpr const char* kFailLine[] = {"Failed to load the High ad. (reason: {0})",
                                                "Failed to load the Med ad. (reason: {0})",
                                                "Failed to load the Low ad. (reason: {0})"};
    const std::string& unit = tier == kHigh     ? admobOpenAppAdsId
                              : tier == kMedium ? admobOpenAppAdsIdMed
                                                : admobOpenAppAdsIdLow;
    // The answer can arrive after this component is destroyed; the callback tests this reference
    // first and then drops the ad.
    Ref<AppOpenAds> self(this);
    AppOpenAd::load(AdsSdk::ensure(engine()), unit, Orientation, AdRequest{},
                    [self, tier](std::shared_ptr<AppOpenAd> ad, const std::optional<AdError>& error) {
                        if (!self) return;
                        if (error) {
                            Log::debug(format(kFailLine[tier], {error->message}));
                            if (tier == kHigh) self->highFail = true;
                            if (tier == kMedium) self->medFail = true;
                            // The slot keeps what it held and no retry is scheduled; the tier is
                            // asked for again by the next loadAll() or by a caller.
                            return;
                        }
                        self->held(tier) = std::move(ad);
                    });
}

void AppOpenAds::ShowOpenAppAdIfAvailable() {
    show(kHigh);
}
void AppOpenAds::ShowOpenAppAdIfAvailableMed() {
    show(kMedium);
}
void AppOpenAds::ShowOpenAppAdIfAvailableLow() {
    show(kLow);
}

void AppOpenAds::show(Tier tier) {
    static constexpr const char* kShowLine[] = {"High app open chala", "Medium app open chala",
                                                "Low app open chala"};
    // A copy of the pointer, not a reference to the slot: the handlers may empty the slot, and the
    // ad has to stay alive until show() returns.
    const std::shared_ptr<AppOpenAd> ad = held(tier);
    if (!ad || isShowingAd) return;
    if (nearAnotherFullScreenAd()) {
        Log::debug("ADS: no app open ad right after another full-screen ad");
        return;
    }
    // Handlers go on before show(), so that no event raised during the call is missed.
    subscribeOnce(ad);
    ad->show();
    Log::debug(kShowLine[tier]);
}

bool AppOpenAds::nearAnotherFullScreenAd() const {
    const AdsSdk* sdk = AdsSdk::find(engine());
    // With no SDK there can be no other full-screen ad to keep away from.
    if (!sdk) return false;
    if (sdk->fullScreenAd()) return true;
    const std::optional<double> since = sdk->secondsSinceFullScreenAdClosed();
    // An empty value does not block the ad. With one closed 3 seconds ago, 3 < 5 blocks it; at
    // exactly 5 seconds it may show.
    return since && *since < kQuietSecondsAfterFullScreenAd;
}

void AppOpenAds::subscribeOnce(const std::shared_ptr<AppOpenAd>& ad) {
    // The list holds weak pointers so that it does not keep used ads alive; entries whose ad is
    // gone are cleared here, which keeps it short.
    std::erase_if(subscribedAds, [](const std::weak_ptr<AppOpenAd>& known) { return known.expired(); });
    for (const std::weak_ptr<AppOpenAd>& known : subscribedAds)
        if (known.lock() == ad) return;
    // Remembered so that a second show() of the same ad adds nothing. With doubled handlers, one
    // dismissal would run loadAll() twice and request six ads instead of three.
    subscribedAds.push_back(ad);
    Ref<AppOpenAds> self(this);
    ad->dismissed.add(bind(self, &AppOpenAds::HandleAdDidDismissFullScreenContent));
    ad->failedToPresent.add(bind(self, &AppOpenAds::HandleAdFailedToPresentFullScreenContent));
    ad->presented.add(bind(self, &AppOpenAds::HandleAdDidPresentFullScreenContent));
    ad->impressionRecorded.add(bind(self, &AppOpenAds::HandleAdDidRecordImpression));
    ad->paid.add(bind(self, &AppOpenAds::HandlePaidEvent));
}

void AppOpenAds::loadAll() {
    LoadOpenAppAd();
    LoadOpenAppAdMed();
    LoadOpenAppAdLow();
}

void AppOpenAds::HandleAdDidDismissFullScreenContent() {
    Log::debug("Closed app open ad");
    // The ads of the tiers that were not shown are dropped too, so the availability checks answer
    // false until the new loads deliver.
    admobOpenAppAd.reset();
    admobOpenAppAdMed.reset();
    admobOpenAppAdLow.reset();
    isShowingAd = false;
    loadAll();
}

void AppOpenAds::HandleAdFailedToPresentFullScreenContent(const AdError& error) {
    Log::debug(format("Failed to present the ad (reason: {0})", {error.message}));
    // Only the high slot is emptied; a medium or low ad stays in place until its new load replaces
    // it.
    admobOpenAppAd.reset();
    loadAll();
}

void AppOpenAds::HandleAdDidPresentFullScreenContent() {
    Log::debug("Displayed app open ad");
    // Set when the ad is actually on screen rather than in show(), so an ad that fails to present
    // does not leave the flag up and block later shows.
    isShowingAd = true;
}

void AppOpenAds::HandleAdDidRecordImpression() {
    Log::debug("Recorded ad impression");
}

void AppOpenAds::HandlePaidEvent(const AdValue& value) {
    // The line has no closing parenthesis; log readers match it as it is.
    Log::debug(format("Received paid event. (currency: {0}, value: {1}",
                      {value.currencyCode, std::to_string(value.value)}));
}

}  // namespace br
