/*
 * Tests how interstitial, reward and banner ads move through their high, medium and low units,
 * using an SDK whose fill schedule and clock the test controls. The tests build a fresh
 * AdsGameWorld, advance the engine to a chosen moment and then check load counts, log lines or the
 * unit on screen. The times matter: many are picked just before or after a load, an answer or a
 * 30-second retry. A show becomes visible on the next frame, so one frame is stepped before
 * onScreen() is read.
 */
#include "ads/AdNetworkSource.h"

#include <gtest/gtest.h>

#include "ads/AdsGameWorld.h"
#include "support/Advance.h"

namespace br {
namespace {

using test::advance;
using testing::AdsGameWorld;

TEST(AdNetworkSource, HighInterstitialLoadsAloneAtFirstAndNothingIsAvailableYet) {
    AdsGameWorld world(FillSchedule::fill(0.5));
    // With a 0.5 s fill, a load still unanswered at 1.5 s but ready by about 1.8 s must have begun
    // roughly between 1.0 and 1.3 s.
    advance(world.engine, 1.5);
    EXPECT_EQ(world.loads("splash-high"), 1);
    EXPECT_EQ(world.loads("splash-med"), 0);
    EXPECT_FALSE(world.wrapper->isInterstitialAvailable());
    // A request made too early shows nothing, and the ad that arrives later is still there to be
    // shown.
    world.wrapper->showInterstitial();
    world.engine.frame(0.02);
    EXPECT_EQ(world.onScreen(), "");
    advance(world.engine, 0.3);
    EXPECT_TRUE(world.wrapper->isInterstitialAvailable());
}

TEST(AdNetworkSource, FirstLoadsFollowTheirTimetableWithTheRequestExtras) {
    AdsGameWorld world;
    advance(world.engine, 8);
    std::vector<std::string> order;
    for (const LoadRecord& r : world.sdk->loadHistory())
        order.push_back(r.adUnitId);
    // The exact list also shows that no banner and no regular interstitial unit loads by itself in
    // these eight seconds.
    EXPECT_EQ(order, (std::vector<std::string>{"splash-high", "splash-med", "splash-low", "reward-high",
                                               "reward-med", "reward-low"}));
    const AdRequest& request = world.sdk->loadHistory()[0].request;
    ASSERT_EQ(request.extras().size(), 3u);
    EXPECT_EQ(request.extras()[0], (std::pair<std::string, std::string>{"npa", "0"}));
    EXPECT_EQ(request.extras()[1],
              (std::pair<std::string, std::string>{"is_designed_for_families", "false"}));
    EXPECT_EQ(request.extras()[2], (std::pair<std::string, std::string>{"rdp", "0"}));
}

TEST(AdNetworkSource, ConsentAndAudienceSettingsSetTheExtrasAndRequestConfiguration) {
    struct Case {
        AdSettings settings;
        const char *npa, *families, *rdp;
        TagFlag childDirected;
        MaxAdContentRating rating;
    };
    using C = ConsentChoice;
    // The first choice drives npa, the second rdp, and the flag drives families, both tags and the
    // rating. Unset gives the same result as Accept. In the fourth row only the second choice is
    // denied, so npa stays 0 and rdp becomes 1.
    const Case cases[] = {
        {{C::Unset, C::Unset, false}, "0", "false", "0", TagFlag::False, MaxAdContentRating::Unspecified},
        {{C::Accept, C::Accept, false}, "0", "false", "0", TagFlag::False, MaxAdContentRating::Unspecified},
        {{C::Deny, C::Unset, false}, "1", "false", "0", TagFlag::False, MaxAdContentRating::Unspecified},
        {{C::Accept, C::Deny, false}, "0", "false", "1", TagFlag::False, MaxAdContentRating::Unspecified},
        {{C::Deny, C::Deny, true}, "1", "true", "1", TagFlag::True, MaxAdContentRating::G},
    };
    for (const Case& c : cases) {
        AdsGameWorld world(FillSchedule::fill(0.1), c.settings);
        advance(world.engine, 1.2);
        ASSERT_FALSE(world.sdk->loadHistory().empty());
        const AdRequest& request = world.sdk->loadHistory()[0].request;
        EXPECT_EQ(*request.extra("npa"), c.npa);
        EXPECT_EQ(*request.extra("is_designed_for_families"), c.families);
        EXPECT_EQ(*request.extra("rdp"), c.rdp);
        EXPECT_EQ(world.sdk->requestConfiguration().tagForChildDirectedTreatment, c.childDirected);
        EXPECT_EQ(world.sdk->requestConfiguration().tagForUnderAgeOfConsent, c.childDirected);
        EXPECT_EQ(world.sdk->requestConfiguration().maxAdContentRating, c.rating);
    }
}

TEST(AdNetworkSource, DebugSettingAddsTheDiagnosticLines) {
    for (bool debug : {false, true}) {
        AdSettings settings;
        settings.debug = debug;
        AdsGameWorld world(FillSchedule::fill(0.1), settings);
        advance(world.engine, 2);
        // Comparing with debug checks both directions: the line is present when the setting is on
        // and absent when it is off. The last line below is logged either way.
        EXPECT_EQ(world.log.contains("Admob Start Initialization"), debug);
        EXPECT_EQ(world.log.contains("Admob Interstitial ID: inter-high"), debug);
        EXPECT_EQ(world.log.contains("Admob Interstitial Loaded"), debug);
        EXPECT_EQ(world.log.contains(" Init Complete: "), debug);
        EXPECT_TRUE(world.log.contains("inter ad loading from id: splash-high"));
    }
}

TEST(AdNetworkSource, StartUpUnitsUntilTheSplashPhaseEndsThenRegularUnits) {
    AdsGameWorld world;
    advance(world.engine, 5);
    EXPECT_EQ(world.loads("splash-high"), 1);
    EXPECT_EQ(world.loads("inter-high"), 0);
    // Loads made from here on use the regular units; an ad already loaded keeps its start-up unit,
    // which is why splash-high still appears below.
    InitializePlaymakerAds::splashInterAD = false;
    ASSERT_TRUE(world.wrapper->isInterstitialAvailable());
    world.wrapper->showInterstitial();
    // Showing reloads the same tier at once, now from the regular unit.
    EXPECT_EQ(world.loads("inter-high"), 1);
    // A lower tier has loaded by now, but it does not stand in while the high tier is merely
    // loading; only a failure moves shows down.
    EXPECT_FALSE(world.wrapper->isInterstitialAvailable());
    world.engine.frame(0.02);
    EXPECT_EQ(world.onScreen(), "splash-high");
}

TEST(AdNetworkSource, HighInterstitialFailureMovesShowsDownForTheRestOfTheRun) {
    AdsGameWorld world;
    // The first request fails and later ones fill after 0.1 s.
    world.sdk->setSchedule("splash-high", FillSchedule::failThenFill(1, 0.1));
    advance(world.engine, 5);
    EXPECT_TRUE(world.log.contains("Load error string: No fill."));
    ASSERT_TRUE(world.wrapper->isInterstitialAvailable());
    advance(world.engine, 30);  // the high tier reloads after 30 s and now fills
    EXPECT_EQ(world.loads("splash-high"), 2);
    world.wrapper->showInterstitial();
    world.engine.frame(0.02);
    // The high ad is loaded again, yet the medium one shows: a later fill does not clear the high
    // tier's failure mark.
    EXPECT_EQ(world.onScreen(), "splash-med");
}

TEST(AdNetworkSource, MediumMarkLastsUntilTheMediumTierLoadsAgain) {
    AdsGameWorld world(FillSchedule::fill(0.5));
    // High stays marked as failed throughout, which leaves medium and low to decide what is
    // available.
    world.sdk->setSchedule("splash-high", FillSchedule::noFill(0.5));
    world.sdk->setSchedule("splash-med", FillSchedule::failThenFill(1, 0.5));
    advance(world.engine, 6);
    EXPECT_TRUE(world.log.contains("Load error string Med: No fill."));
    EXPECT_TRUE(world.log.contains("Response info Med: ad unit: splash-med"));
    EXPECT_TRUE(world.wrapper->isInterstitialAvailable());  // low is ready
    // The medium retry begins 30 s after its failure (about 33.1 s in).
    advance(world.engine, 26.9);
    // 6 + 26.9 = 32.9 s, just short of the retry at 33.1 s.
    EXPECT_EQ(world.loads("splash-med"), 1);
    EXPECT_TRUE(world.wrapper->isInterstitialAvailable());
    advance(world.engine, 0.4);
    // At 33.3 s the retry has started and taken the mark off. Availability now depends on medium
    // alone, so the ready low ad does not count until medium answers at about 33.6 s.
    ASSERT_EQ(world.loads("splash-med"), 2);
    EXPECT_FALSE(world.wrapper->isInterstitialAvailable());  // medium unmarked but still loading
    advance(world.engine, 0.6);
    EXPECT_TRUE(world.wrapper->isInterstitialAvailable());
    world.wrapper->showInterstitial();
    world.engine.frame(0.02);
    EXPECT_EQ(world.onScreen(), "splash-med");
}

TEST(AdNetworkSource, TenFailuresStopTheTimedRetriesAndFocusReturnTriesOnceMore) {
    AdsGameWorld world(FillSchedule::noFill(0.1));
    auto interLoads = [&] {
        return world.loads("splash-high") + world.loads("splash-med") + world.loads("splash-low");
    };
    advance(world.engine, 200, 0.1);
    EXPECT_EQ(world.source().interstitialRetryCount(), AdNetworkSource::kMaxRetries);
    // The retry budget is shared: three first loads plus kMaxRetries in total, not kMaxRetries for
    // each tier.
    EXPECT_EQ(interLoads(), 3 + AdNetworkSource::kMaxRetries);
    const int settled = interLoads();
    // More than three retry periods pass without another load.
    advance(world.engine, 100, 0.1);
    EXPECT_EQ(interLoads(), settled);

    const int high = world.loads("splash-high");
    // Returning to the game buys one extra load, for the high tier only.
    world.awayAndBack();
    EXPECT_EQ(world.loads("splash-high"), high + 1);
    EXPECT_EQ(interLoads(), settled + 1);
}

TEST(AdNetworkSource, RewardCallbackArrivesOneFrameAfterFocusReturns) {
    for (bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched to the end" : "closed early");
        AdsGameWorld world;
        world.sdk->options().rewardVideoSeconds = 3;
        advance(world.engine, 8);
        ASSERT_TRUE(world.wrapper->isRewardVideoAvailable());
        int calls = 0;
        // Starts as the opposite of the expected value, so the check fails if the callback never
        // writes it.
        bool completed = !watched;
        std::string advertiser;
        world.wrapper->showRewardVideo([&](bool done, const std::string& who) {
            ++calls;
            completed = done;
            advertiser = who;
        });
        EXPECT_TRUE(LoadingSecne::adclick);
        EXPECT_TRUE(world.log.contains("High reward showing"));
        world.engine.frame(0.02);
        ASSERT_EQ(world.onScreen(), "reward-high");
        if (watched) {
            // 3.1 s outlasts the 3 s video; the other branch closes it after 1 s, before it has
            // been earned.
            advance(world.engine, 3.1);
            ASSERT_TRUE(world.sdk->tapCloseButton());
        } else {
            advance(world.engine, 1);
            world.sdk->closeFullScreenAd();
        }
        world.engine.frame(0.02);  // closed and focus regained in this frame
        EXPECT_FALSE(world.engine.appInBackground());
        EXPECT_EQ(calls, 0);
        world.engine.frame(0.02);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(completed, watched);
        EXPECT_EQ(advertiser, "Admob");
        // Closing reloaded all three reward tiers; later focus changes call nothing more.
        for (const char* unit : {"reward-high", "reward-med", "reward-low"})
            EXPECT_EQ(world.loads(unit), 2) << unit;
        world.awayAndBack();
        advance(world.engine, 1);
        EXPECT_EQ(calls, 1);
    }
}

TEST(AdNetworkSource, RewardVideoThatCannotShowReportsNotCompletedAtOnce) {
    AdsGameWorld world;
    advance(world.engine, 8);
    world.sdk->setShowFailure("reward-high", true);
    int calls = 0;
    bool completed = true;
    world.wrapper->showRewardVideo([&](bool done, const std::string&) {
        ++calls;
        completed = done;
    });
    advance(world.engine, 0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(completed);
    // Regaining focus is what normally delivers the answer, so this checks that the failure has
    // already used up the callback.
    world.awayAndBack();
    advance(world.engine, 0.1);
    EXPECT_EQ(calls, 1);
}

TEST(AdNetworkSource, RewardVideosKeepComingAfterAShowFails) {
    AdsGameWorld world;
    advance(world.engine, 8);
    world.sdk->setShowFailure("reward-high", true);
    bool completed = true;
    world.wrapper->showRewardVideo([&](bool done, const std::string&) { completed = done; });
    // While the high video is handed to show, the tiers below still answer.
    EXPECT_TRUE(world.wrapper->isRewardVideoAvailable());
    advance(world.engine, 0.1);
    EXPECT_FALSE(completed);
    EXPECT_EQ(world.loads("reward-high"), 2) << "the tier whose show failed loads again";
    // Only the failed tier reloads; closing a video that did show reloads all three.
    EXPECT_EQ(world.loads("reward-med"), 1);
    // Gives the reload, started during the last 0.1 s, time to fill.
    advance(world.engine, 0.2);
    ASSERT_TRUE(world.wrapper->isRewardVideoAvailable());

    world.sdk->setShowFailure("reward-high", false);
    world.wrapper->showRewardVideo([&](bool done, const std::string&) { completed = done; });
    world.engine.frame(0.02);
    // Unlike a failed interstitial load, a failed show does not move later requests to a lower
    // tier.
    EXPECT_EQ(world.onScreen(), "reward-high");
}

TEST(AdNetworkSource, RewardTiersFallBackAndFailedTiersRetryAfterThirtySeconds) {
    AdsGameWorld world;
    world.sdk->setSchedule("reward-high", FillSchedule::noFill(0.1));
    advance(world.engine, 8);
    EXPECT_TRUE(world.log.contains("Load error High reward string: No fill."));
    EXPECT_TRUE(world.log.contains("Response info: ad unit: reward-high"));
    ASSERT_TRUE(world.wrapper->isRewardVideoAvailable());
    // A null callback is accepted: the video shows and closes without one.
    world.wrapper->showRewardVideo(nullptr);
    EXPECT_TRUE(world.log.contains("Med reward showing"));
    world.engine.frame(0.02);
    EXPECT_EQ(world.onScreen(), "reward-med");
    world.sdk->closeFullScreenAd();
    advance(world.engine, 40);
    // Counted together with the first load, which failed before the show.
    EXPECT_GE(world.loads("reward-high"), 3);  // reload on close and its timed retry
}

TEST(AdNetworkSource, TopBannerFallsDownTiersWithoutRetryingByItself) {
    AdsGameWorld world;
    world.sdk->setSchedule("banner-high", FillSchedule::noFill(0.1));
    advance(world.engine, 1);
    world.wrapper->showBanner(BannerPosition::TOPRIGHT, BannerType::Banner);
    advance(world.engine, 0.5);
    EXPECT_TRUE(world.sdk->visibleBanners().empty());
    EXPECT_TRUE(world.log.contains("Admob Banner -> Load error string: No fill."));
    EXPECT_TRUE(world.log.contains("Admob Banner Fail High -> Response info: "));
    // The failure alone starts nothing; the next showBanner() call is what moves on to medium.
    EXPECT_EQ(world.loads("banner-med"), 0);
    world.wrapper->showBanner(BannerPosition::TOPRIGHT, BannerType::Banner);
    advance(world.engine, 0.5);
    auto visible = world.sdk->visibleBanners();
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible[0].adUnitId, "banner-med");
    EXPECT_EQ(visible[0].position, AdPosition::TopRight);
    EXPECT_EQ(visible[0].size.kind, AdSizeKind::Banner);
    // A request while the medium view is up reuses it, so neither load count moves.
    world.wrapper->showBanner(BannerPosition::TOPRIGHT, BannerType::Banner);
    EXPECT_TRUE(world.log.contains("Admob Show Med bannerbanner-med"));
    EXPECT_EQ(world.loads("banner-med"), 1);
    EXPECT_EQ(world.loads("banner-high"), 1);
}

TEST(AdNetworkSource, HidingAViewThatIsNotFromAHighLoadDropsItAndForcesAReload) {
    AdsGameWorld world;
    advance(world.engine, 1);
    world.wrapper->showBanner(BannerPosition::TOPRIGHT, BannerType::Banner);
    world.source().hideBanner();  // still loading: dropped
    // Long enough for the dropped load to answer; its view must not turn up.
    advance(world.engine, 0.5);
    EXPECT_TRUE(world.sdk->visibleBanners().empty());
    world.wrapper->showBanner(BannerPosition::TOPRIGHT, BannerType::Banner);
    advance(world.engine, 0.5);
    EXPECT_EQ(world.loads("banner-high"), 2);
    ASSERT_EQ(world.sdk->visibleBanners().size(), 1u);
    world.source().hideBanner();  // loaded from the high tier: only hidden
    EXPECT_TRUE(world.sdk->visibleBanners().empty());
    world.wrapper->showBanner(BannerPosition::TOPRIGHT, BannerType::Banner);
    EXPECT_EQ(world.sdk->visibleBanners().size(), 1u);
    // The count stays at 2, one dropped load and one kept, because the hidden view is shown again
    // without loading.
    EXPECT_EQ(world.loads("banner-high"), 2);
}

}  // namespace
}  // namespace br
