/*
 * Loads and shows interstitials, reward videos and a banner, each from three ad units ranked high,
 * medium and low. initialize() has to come first: it fills in the units and request flags, and its
 * completion callback schedules the first loads. Ad events reach the handlers connected at load
 * time; a failed interstitial or video marks its tier and may ask for a retry, which onFrame()
 * schedules on a later frame. Callbacks for interstitials and videos wait for the return to the
 * foreground and run one frame later, except that a video that fails to show is answered without
 * that wait. Banners have no timed retry.
 */
#include "ads/AdNetworkSource.h"

#include "ads/AdDiagnostics.h"
#include "ads/InitializePlaymakerAds.h"
#include "platform/ads/AdsSdk.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "platform/core/Bind.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace br {
namespace {

// Indexed by Tier, so the order must stay high, medium, low. invoke() is given these method names,
// so renaming a method means changing its string too.
constexpr const char* kLoadInterstitial[] = {"LoadInterstitialHigh", "LoadInterstitialMed",
                                             "LoadInterstitialLow"};
constexpr const char* kLoadRewarded[] = {"LoadRewardedHigh", "LoadRewardedMed", "LoadRewardedLow"};

}  // namespace

AdsSdk& AdNetworkSource::sdk() {
    return AdsSdk::ensure(engine());
}

// The action is taken by value so that it lives in the coroutine's frame; a reference could dangle
// by the time the routine resumes a frame later.
Routine AdNetworkSource::nextFrameThen(std::function<void()> action) {
    co_await NextFrame{};
    if (action) action();
}

void AdNetworkSource::debugLine(const std::string& text) const {
    if (!m_settings || !m_settings->debug) return;
    Log::debug(text);
    AdDiagnostics::overlay(text);
}

AdRequest AdNetworkSource::buildRequest() const {
    AdRequest request;
    request.addExtra("npa", m_npa);
    request.addExtra("is_designed_for_families", m_families);
    request.addExtra("rdp", m_rdp);
    return request;
}

// --- Initialisation ----------------------------------------------------------------------

void AdNetworkSource::initialize(const AdSettings& settings) {
    if (m_initStarted) return;
    m_initStarted = true;
    // Kept as a pointer, so the settings object has to outlive this source; debugLine() reads its
    // debug flag at each call and prints nothing before this is set.
    m_settings = &settings;

    const auto& units = InitializePlaymakerAds::shared;
    m_inter[kHigh].unit = units.interstitialIdHighZum;
    m_inter[kMedium].unit = units.interstitialIdMedZum;
    m_inter[kLow].unit = units.interstitialIdLowZum;
    m_bannerUnits = {units.bannerIdHighZum, units.bannerIdMedZum, units.bannerIdLowZum};
    m_reward[kHigh].unit = units.rewardedVideoIdHighZum;
    m_reward[kMedium].unit = units.rewardedVideoIdMedZum;
    m_reward[kLow].unit = units.rewardedVideoIdLowZum;

    const bool children = settings.directedForChildren;
    m_families = children ? "true" : "false";
    // Only an explicit Deny sends "1"; any other choice sends "0". buildRequest() copies these
    // strings into each request, so they are set before the first load.
    m_npa = settings.consent == ConsentChoice::Deny ? "1" : "0";
    m_rdp = settings.ccpaConsent == ConsentChoice::Deny ? "1" : "0";
    RequestConfiguration configuration;
    configuration.tagForChildDirectedTreatment = children ? TagFlag::True : TagFlag::False;
    configuration.maxAdContentRating = children ? MaxAdContentRating::G : MaxAdContentRating::Unspecified;
    configuration.tagForUnderAgeOfConsent = children ? TagFlag::True : TagFlag::False;

    debugLine("Admob Start Initialization");
    debugLine("Admob Interstitial ID: " + m_inter[kHigh].unit);
    debugLine(std::string("Admob Directed for children: ") + (children ? "true" : "false"));

    AdsSdk& ads = sdk();
    // Set before initialize(), so that the child and rating limits are given ahead of the first
    // load.
    ads.setRequestConfiguration(configuration);
    Ref<AdNetworkSource> self(this);
    ads.initialize([self](const InitializationStatus& status) {
        // The SDK may answer after this object is gone, hence the check on the reference.
        if (!self) return;
        self->debugLine(" Init Complete: " + status.describe());
        for (int tier = kHigh; tier <= kLow; ++tier) {
            self->invoke(kLoadInterstitial[tier], kFirstInterstitialLoad[tier]);
            self->invoke(kLoadRewarded[tier], kFirstRewardedLoad[tier]);
        }
    });
}

void AdNetworkSource::onDestroyed() {
    for (auto& tier : m_inter)
        if (tier.ad) tier.ad->destroy();
    if (m_bannerView) m_bannerView->destroy();
}

// --- Interstitials -----------------------------------------------------------------------

void AdNetworkSource::LoadInterstitialHigh() {
    loadInterstitial(kHigh);
}
void AdNetworkSource::LoadInterstitialMed() {
    loadInterstitial(kMedium);
}
void AdNetworkSource::LoadInterstitialLow() {
    loadInterstitial(kLow);
}

void AdNetworkSource::loadInterstitial(Tier tier) {
    if (tier == kMedium) m_interFailed.clear(kMedium);
    const auto& units = InitializePlaymakerAds::shared;
    const bool splash = InitializePlaymakerAds::splashInterAD;
    static constexpr std::string InitializePlaymakerAds::SharedUnits::*kSplash[] = {
        &InitializePlaymakerAds::SharedUnits::splashInterHighZum,
        &InitializePlaymakerAds::SharedUnits::splashInterMedZum,
        &InitializePlaymakerAds::SharedUnits::splashInterLowZum};
    static constexpr std::string InitializePlaymakerAds::SharedUnits::*kRegular[] = {
        &InitializePlaymakerAds::SharedUnits::interstitialIdHighZum,
        &InitializePlaymakerAds::SharedUnits::interstitialIdMedZum,
        &InitializePlaymakerAds::SharedUnits::interstitialIdLowZum};

    InterstitialTier& slot = m_inter[tier];
    // Chosen anew at each load: with splashInterAD on, the medium tier takes splashInterMedZum,
    // otherwise interstitialIdMedZum. Flipping the switch therefore takes effect at a tier's next
    // load.
    slot.unit = units.*(splash ? kSplash[tier] : kRegular[tier]);
    if (slot.ad) {
        slot.handlers.clear();
        slot.ad->destroy();
    }
    slot.ad = InterstitialAd::create(sdk(), slot.unit);
    Ref<AdNetworkSource> self(this);
    slot.handlers.push_back(slot.ad->loaded.connect(bind(self, &AdNetworkSource::interstitialLoaded)));
    slot.handlers.push_back(
        slot.ad->closed.connect(bind(self, &AdNetworkSource::debugLine, std::string("Admob OnAdClosed"))));
    slot.handlers.push_back(
        slot.ad->failedToLoad.connect(bind(self, &AdNetworkSource::interstitialFailed, tier)));
    debugLine("Admob Start Loading Interstitial");
    slot.ad->loadAd(buildRequest());
    Log::debug("inter ad loading from id: " + slot.unit);
}

void AdNetworkSource::interstitialLoaded() {
    // The count is shared by the three tiers: one that loads gives the others their retries back
    // too.
    m_interRetries = 0;
    debugLine("Admob Interstitial Loaded");
}

void AdNetworkSource::interstitialFailed(Tier tier, const AdError& error) {
    m_interFailed.mark(tier);
    switch (tier) {
        case kHigh:
            Log::debug("Load error string: " + error.message);
            break;
        case kMedium:
            Log::debug("Load error string Med: " + error.message);
            Log::debug("Response info Med: " + error.responseInfo);
            break;
        case kLow:
            Log::debug("Load error string Low: " + error.message);
            Log::debug("Response info Low: " + error.responseInfo);
            break;
    }
    debugLine("Admob Interstitial Failed To Load ");
    debugLine("Admob Interstitial -> Load error string: " + error.message);
    debugLine("Admob Interstitial -> Response info: " + error.responseInfo);
    // The limit covers the three tiers together, so one failure each of high, medium and low
    // counts as three. From the limit on, no timed retry starts until an interstitial loads.
    if (m_interRetries >= kMaxRetries) return;
    ++m_interRetries;
    debugLine("Admob RETRY " + std::to_string(m_interRetries));
    m_inter[tier].retryDue = true;
    // onFrame() acts only on a later frame than this one: a failure in frame 100 is picked up in
    // frame 101 at the earliest.
    m_inter[tier].retryMarkedFrame = time().frameCount;
}

bool AdNetworkSource::isInterstitialAvailable() const {
    const auto& high = m_inter[kHigh];
    const auto& medium = m_inter[kMedium];
    const auto& low = m_inter[kLow];
    // The first tier with an ad and no failure mark decides alone: while high is still loading the
    // answer is no, even with a medium ad ready. Low is reached when both others are marked or
    // empty, and its own mark plays no part.
    if (high.ad && !m_interFailed[kHigh]) return high.ad->isLoaded();
    if (medium.ad && !m_interFailed[kMedium]) return medium.ad->isLoaded();
    return low.ad && low.ad->isLoaded();
}

void AdNetworkSource::showInterstitial(std::function<void()> onClosed) {
    // Looser than isInterstitialAvailable(): a high ad still loading is passed over and a ready
    // medium one is shown. Whenever that method says yes, a tier is found here.
    auto ready = [this](Tier tier, bool marked) {
        return m_inter[tier].ad && m_inter[tier].ad->isLoaded() && !marked;
    };
    Tier tier;
    if (ready(kHigh, m_interFailed[kHigh]))
        tier = kHigh;
    else if (ready(kMedium, m_interFailed[kMedium]))
        tier = kMedium;
    else if (ready(kLow, false))
        tier = kLow;
    else
        return;
    // With no ad ready the method has already returned, leaving onClosed uncalled. The callback
    // goes into a list and not onto the ad's closed event, since loadInterstitial() below replaces
    // the ad and its handlers; onAppBackground() has it run.
    if (onClosed) m_closeCallbacks.push_back(std::move(onClosed));
    m_interClosePending = true;
    m_inter[tier].ad->show();
    // The next ad of this tier loads while the player looks at this one.
    loadInterstitial(tier);
}

// --- Reward videos -----------------------------------------------------------------------

void AdNetworkSource::LoadRewardedHigh() {
    loadRewarded(kHigh);
}
void AdNetworkSource::LoadRewardedMed() {
    loadRewarded(kMedium);
}
void AdNetworkSource::LoadRewardedLow() {
    loadRewarded(kLow);
}

void AdNetworkSource::loadAllRewarded() {
    loadRewarded(kHigh);
    loadRewarded(kMedium);
    loadRewarded(kLow);
}

void AdNetworkSource::loadRewarded(Tier tier) {
    // A new load gives the tier a fresh start: no failure mark and, below, not spent, so
    // rewardTierToShow() counts it again even while it loads.
    m_rewardFailed.clear(tier);
    RewardTier& slot = m_reward[tier];
    slot.handlers.clear();
    slot.ad = RewardedAd::create(sdk(), slot.unit);
    slot.spent = false;
    Ref<AdNetworkSource> self(this);
    RewardedAd& ad = *slot.ad;
    slot.handlers.push_back(ad.loaded.connect(bind(self, &AdNetworkSource::rewardedLoaded)));
    slot.handlers.push_back(ad.earnedReward.connect(bind(self, &AdNetworkSource::rewardedEarned)));
    slot.handlers.push_back(ad.failedToLoad.connect(bind(self, &AdNetworkSource::rewardedFailed, tier)));
    slot.handlers.push_back(ad.closed.connect(bind(self, &AdNetworkSource::rewardedClosed)));
    slot.handlers.push_back(
        ad.opening.connect(bind(self, &AdNetworkSource::debugLine, std::string("Admob OnAdOpening"))));
    slot.handlers.push_back(
        ad.failedToShow.connect(bind(self, &AdNetworkSource::rewardedFailedToShow, tier)));
    debugLine("Admob Start Loading Rewarded Video");
    slot.ad->loadAd(buildRequest());
}

void AdNetworkSource::rewardedFailed(Tier tier, const AdError& error) {
    static constexpr const char* kErrorLine[] = {
        "Load error High reward string: ", "Load error Med reward string: ",
        "Load error Low reward string: "};
    m_rewardFailed.mark(tier);
    Log::debug(kErrorLine[tier] + error.message);
    Log::debug("Response info: " + error.responseInfo);
    debugLine("Admob Rewarded Video Failed ");
    debugLine("Admob Rewarded Video -> Load error string: " + error.message);
    debugLine("Admob Rewarded Video -> Response info: " + error.responseInfo);
    // A separate count from the interstitials', again shared by the three tiers and set back to 0
    // by any video that loads.
    if (m_rewardRetries >= kMaxRetries) return;
    ++m_rewardRetries;
    debugLine("Admob RETRY " + std::to_string(m_rewardRetries));
    // The timed reload serves the tier that failed.
    m_reward[tier].retryDue = true;
    m_reward[tier].retryMarkedFrame = time().frameCount;
}

void AdNetworkSource::rewardedLoaded() {
    m_rewardRetries = 0;
    debugLine("Admob Rewarded Video Loaded");
}

void AdNetworkSource::rewardedEarned(const Reward&) {
    // Only noted here; the caller hears of it in deliverReward(), after the app is back in the
    // foreground.
    m_rewardEarned = true;
    debugLine("Admob RewardedVideoWatched");
}

void AdNetworkSource::rewardedClosed() {
    debugLine("Admob OnAdClosed");
    // All tiers load again, which also lifts their failure marks and spent flags. The caller's
    // answer does not come from here but by way of onAppBackground().
    loadAllRewarded();
}

void AdNetworkSource::rewardedFailedToShow(Tier tier, const AdError& error) {
    debugLine("Admob OnAdFailedToShow " + error.message);
    // A video that failed to show is used up as much as one that closed: without a new load the
    // tier would hold a dead ad for the rest of the run.
    loadRewarded(tier);
    // A video that never came on screen gives no focus back to wait for: the caller hears
    // "not completed" now instead of at some later, unrelated return to the foreground.
    if (!m_rewardPending) return;
    m_rewardPending = false;
    m_rewardEarned = false;
    startRoutine(nextFrameThen(bind(this, &AdNetworkSource::deliverReward)));
}

bool AdNetworkSource::rewardMarked(Tier tier) const {
    return m_rewardFailed[tier];
}

int AdNetworkSource::rewardTierToShow() const {
    // A tier that holds an ad and has no failure mark answers for all: a ready video, or none
    // while it still loads. A spent tier (its video was shown) steps aside like a marked one.
    for (Tier tier : {kHigh, kMedium}) {
        const RewardTier& slot = m_reward[tier];
        if (slot.ad && !rewardMarked(tier) && !slot.spent) return slot.ad->isLoaded() ? tier : -1;
    }
    const RewardTier& low = m_reward[kLow];
    // Low ignores its failure mark: being loaded and not spent is enough. With high marked, medium
    // spent and low loaded the answer is kLow; with high unmarked, unspent and still loading it is
    // -1, whatever the others hold.
    return low.ad && !low.spent && low.ad->isLoaded() ? kLow : -1;
}

bool AdNetworkSource::isRewardVideoAvailable() const {
    return rewardTierToShow() >= 0;
}

void AdNetworkSource::showRewardVideo(RewardVideoCallback onClosed) {
    const int available = rewardTierToShow();
    if (available < 0) {
        // No video to play: the caller still hears back, as for a video that could not show,
        // so nothing waits on an answer that never comes.
        if (onClosed)
            startRoutine(nextFrameThen(
                [callback = std::move(onClosed)] { callback(false, std::string(kAdvertiserName)); }));
        return;
    }
    // The tier that answered the availability check serves the video.
    const Tier tier = static_cast<Tier>(available);
    static constexpr const char* kShowLine[] = {"High reward showing", "Med reward showing",
                                                "Low reward showing"};
    Log::debug(kShowLine[tier]);
    // All of this is set before show(), in case the ad answers inside the call:
    // rewardedFailedToShow() has to find m_rewardPending true, and the new ad it loads must not be
    // marked spent afterwards.
    m_rewardCallback = std::move(onClosed);
    m_rewardEarned = false;
    m_rewardPending = true;
    m_reward[tier].spent = true;
    m_reward[tier].ad->show();
}

void AdNetworkSource::deliverReward() {
    // Moved out and cleared before the call, so a callback that starts another video can store a
    // new one without it being wiped here.
    RewardVideoCallback callback = std::move(m_rewardCallback);
    m_rewardCallback = nullptr;
    // m_rewardEarned is read now, not when the app came back, so a reward event arriving in the
    // frame between still counts.
    if (callback) callback(m_rewardEarned, std::string(kAdvertiserName));
}

// --- Frame and focus ---------------------------------------------------------------------

void AdNetworkSource::onFrame() {
    const int64_t frame = time().frameCount;
    for (int tier = kHigh; tier <= kLow; ++tier) {
        if (m_inter[tier].retryDue && frame > m_inter[tier].retryMarkedFrame) {
            m_inter[tier].retryDue = false;
            invoke(kLoadInterstitial[tier], kRetryDelaySeconds);
        }
        if (m_reward[tier].retryDue && frame > m_reward[tier].retryMarkedFrame) {
            m_reward[tier].retryDue = false;
            invoke(kLoadRewarded[tier], kRetryDelaySeconds);
        }
    }
}

void AdNetworkSource::onAppBackground(bool background) {
    if (background) return;
    // Retries stopped at the limit: a return to the foreground tries once more.
    if (!isInterstitialAvailable() && m_interRetries >= kMaxRetries) loadInterstitial(kHigh);
    // The count stays at the limit until a video loads, so if these loads fail too no timed retry
    // follows, and the next return to the foreground tries again.
    if (!isRewardVideoAvailable() && m_rewardRetries >= kMaxRetries) loadAllRewarded();

    Ref<AdNetworkSource> self(this);
    if (m_interClosePending) {
        m_interClosePending = false;
        // The list is moved into the routine, so a callback that shows another interstitial adds
        // to a fresh list and not to the one being walked. clear() gives the moved-from vector a
        // known state.
        auto callbacks = std::move(m_closeCallbacks);
        m_closeCallbacks.clear();
        startRoutine(nextFrameThen([callbacks = std::move(callbacks)] {
            for (const auto& callback : callbacks)
                if (callback) callback();
        }));
    }
    if (m_rewardPending) {
        m_rewardPending = false;
        startRoutine(nextFrameThen(bind(self, &AdNetworkSource::deliverReward)));
    }
}

// --- Top-right banner --------------------------------------------------------------------

void AdNetworkSource::showBanner(BannerPosition position, BannerType type, DisplayResultCallback onResult) {
    // A held view is reused only for the same position and type; hideBanner() can also force a new
    // load.
    const bool differs =
        !m_bannerView || m_bannerPosition != position || m_bannerType != type || m_bannerForceReload;
    // Later calls skip a tier that failed: after high fails the next call uses medium, and after
    // both fail it uses low.
    Tier tier = !m_bannerFailHigh ? kHigh : !m_bannerFailMed ? kMedium : kLow;
    m_bannerLoaded[tier] = false;
    if (tier == kLow && !m_bannerView) {
        loadBanner(kLow, position, type);
        return;
    }
    m_bannerResult = std::move(onResult);
    if (differs) {
        loadBanner(tier, position, type);
        return;
    }
    static constexpr const char* kShowLine[] = {"Admob Show high banner", "Admob Show Med banner",
                                                "Admob Show Low banner"};
    Log::debug(kShowLine[tier] + m_bannerUnits[tier]);
    showHeldBanner(tier);
}

void AdNetworkSource::showHeldBanner(Tier tier) {
    debugLine("Admob Show banner");
    m_bannerView->show();
    m_bannerLoaded[tier] = true;
    tellBannerResult(true);
}

void AdNetworkSource::tellBannerResult(bool displayed) {
    if (!m_bannerResult) return;
    // Taken out before the call, so the callback is told once and may itself ask for another
    // banner.
    auto callback = std::move(m_bannerResult);
    m_bannerResult = nullptr;
    callback(displayed, m_bannerPosition, m_bannerType);
}

void AdNetworkSource::destroyBanner() {
    if (!m_bannerView) return;
    m_bannerHandlers.clear();
    m_bannerView->destroy();
    m_bannerView.reset();
}

void AdNetworkSource::loadBanner(Tier tier, BannerPosition position, BannerType type) {
    destroyBanner();
    // Recorded before the position check below, because tellBannerResult() passes them back to the
    // caller.
    m_bannerPosition = position;
    m_bannerType = type;
    m_bannerForceReload = false;

    AdSize size = AdSize::banner();
    AdPosition place = AdPosition::Top;
    if (type == BannerType::SmartBanner) size = AdSize::smartBanner();
    if (type == BannerType::Adaptive) size = AdSize::anchoredAdaptiveFullWidth(ScreenOrientation::Portrait);
    // Only the plain banner goes into the corner; smart and adaptive ones span the width and stay
    // at Top even for TOPRIGHT.
    if (position == BannerPosition::TOPRIGHT && type == BannerType::Banner) place = AdPosition::TopRight;
    if (position != BannerPosition::TOP && position != BannerPosition::TOPRIGHT) {
        // This banner has views only at the top; the caller hears that nothing was shown.
        tellBannerResult(false);
        return;
    }

    m_bannerView = BannerView::create(sdk(), m_bannerUnits[tier], size, place);
    Ref<AdNetworkSource> self(this);
    m_bannerHandlers.push_back(
        m_bannerView->loaded.connect(bind(self, &AdNetworkSource::bannerLoaded, tier)));
    m_bannerHandlers.push_back(
        m_bannerView->failedToLoad.connect(bind(self, &AdNetworkSource::bannerFailed, tier)));
    debugLine("Admob  Start Loading Banner");
    m_bannerView->loadAd(buildRequest());
}

void AdNetworkSource::bannerLoaded(Tier tier) {
    m_bannerLoaded[tier] = true;
    debugLine("Admob Banner Loaded");
    tellBannerResult(true);
}

void AdNetworkSource::bannerFailed(Tier tier, const AdError& error) {
    static constexpr const char* kInfoLine[] = {
        "Admob Banner Fail High -> Response info: ", "Admob Banner Fail Med -> Response info: ",
        "Admob Banner Fail Low -> Response info: "};
    // Set before the caller is told, so a new request made from its callback goes to the next
    // tier. Low has no flag, as no tier comes after it.
    if (tier == kHigh) m_bannerFailHigh = true;
    if (tier == kMedium) m_bannerFailMed = true;
    debugLine("Admob Banner Failed To Load ");
    Log::debug("Admob Banner -> Load error string: " + error.message);
    Log::debug(kInfoLine[tier] + error.responseInfo);
    destroyBanner();
    m_bannerLoaded[tier] = false;
    tellBannerResult(false);
}

void AdNetworkSource::hideBanner() {
    debugLine("Admob Hide banner");
    if (!m_bannerView) return;
    // A loaded high banner is only hidden, ready for showBanner() to bring back. One of a lower
    // tier, or one still loading, is destroyed, and a caller still waiting hears false.
    if (m_bannerLoaded[kHigh]) {
        m_bannerView->hide();
        return;
    }
    destroyBanner();
    tellBannerResult(false);
    m_bannerForceReload = true;
}

}  // namespace br
