/*
 * Checks the medium-rectangle banner component, which holds one view at a time and works down
 * three tiers when loads fail. A show request starts a load or reuses the held view, a loaded view
 * appears without a further call, and a failure moves on to the next tier by itself. The tests set
 * fill or failure schedules in the simulated SDK, advance the engine past the answers, and compare
 * the visible unit with the load counts per tier.
 */
#include "ads/SideBannerAds.h"

#include <gtest/gtest.h>

#include "ads/AdsTestWorld.h"
#include "platform/ads/BannerView.h"
#include "platform/core/Scene.h"
#include "support/Advance.h"

namespace br {
namespace {

using test::advance;
using testing::AdsTestWorld;

const std::string kHigh = "mrec-high", kMed = "mrec-med", kLow = "mrec-low";

struct BannerWorld : AdsTestWorld {
    SideBannerAds* banner = nullptr;
    LogCapture log;

    BannerWorld() {
        banner = &engine.createObject("SideBannerAds").addComponent<SideBannerAds>();
        banner->bannerIdHighZum = kHigh;
        banner->bannerIdMediumZum = kMed;
        banner->bannerIdAllZum = kLow;
    }
    void schedule(const FillSchedule& high, const FillSchedule& med, const FillSchedule& low) {
        sdk->setSchedule(kHigh, high);
        sdk->setSchedule(kMed, med);
        sdk->setSchedule(kLow, low);
    }
    /// The unit of the one banner on screen, or "" when none is.
    std::string onScreen() const {
        // Every call also checks the rule that two banners are never visible together; the check
        // is non-fatal, so the unit can still be returned.
        auto visible = sdk->visibleBanners();
        EXPECT_LE(visible.size(), 1u);
        return visible.empty() ? "" : visible[0].adUnitId;
    }
};

TEST(SideBannerAds, FirstShowLoadsTheHighTierAndTheViewAppearsByItself) {
    BannerWorld world;
    EXPECT_EQ(SideBannerAds::Instance.get(), world.banner);
    world.banner->ShowBannerMRECT();
    EXPECT_TRUE(world.banner->IsBannerAdAvailable());  // held from the moment its load starts
    EXPECT_EQ(world.onScreen(), "");
    advance(world.engine, 0.2);
    EXPECT_EQ(world.onScreen(), kHigh);
    auto visible = world.sdk->visibleBanners();
    EXPECT_EQ(visible[0].size.kind, AdSizeKind::MediumRectangle);
    EXPECT_EQ(visible[0].position, AdPosition::BottomLeft);
    EXPECT_EQ(world.loads(kHigh), 1);
}

TEST(SideBannerAds, ShowWhileLoadingAndShowAfterHideReuseTheHeldView) {
    BannerWorld world;
    world.banner->ShowBannerMRECT();
    auto view = world.banner->bannerAdView;
    world.banner->ShowBannerMRECT();  // still loading
    // The log text joins the unit on without a space, giving "Admob Show high mrecmrec-high".
    EXPECT_TRUE(world.log.contains("Admob Show high mrec" + kHigh));
    advance(world.engine, 0.2);
    world.banner->HideBannerMRECT();
    EXPECT_EQ(world.onScreen(), "");
    world.banner->ShowBannerMRECT();
    EXPECT_EQ(world.onScreen(), kHigh);
    // The same view and a load count of one show that neither the early second show nor the show
    // after the hide started a new request.
    EXPECT_EQ(world.banner->bannerAdView, view);
    EXPECT_EQ(world.loads(kHigh), 1);
}

TEST(SideBannerAds, HideWithNoViewDoesNothing) {
    BannerWorld world;
    world.banner->HideBannerMRECT();
    advance(world.engine, 0.2);
    EXPECT_FALSE(world.banner->IsBannerAdAvailable());
    EXPECT_TRUE(world.sdk->loadHistory().empty());
}

TEST(SideBannerAds, FallsDownTheTiersWithOneRetryEach) {
    const auto ok = FillSchedule::fill(0.1);
    const auto bad = FillSchedule::noFill(0.1);
    struct Case {
        const char* name;
        FillSchedule high, med, low;
        std::string shown;  // after the first request settles
        int highLoads, medLoads, lowLoads;
    };
    // Tiers are requested one after another, each only once the one above has failed, so unreached
    // tiers count 0. Three 0.1 s answers in a row take about 0.3 s, well inside the one second
    // waited.
    const Case cases[] = {
        {"high fills", ok, ok, ok, kHigh, 1, 0, 0},
        {"high fails", bad, ok, ok, kMed, 1, 1, 0},
        {"high and medium fail", bad, bad, ok, kLow, 1, 1, 1},
        {"every tier fails", bad, bad, bad, "", 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BannerWorld world;
        world.schedule(c.high, c.med, c.low);
        world.banner->ShowBannerMRECT();
        advance(world.engine, 1);
        EXPECT_EQ(world.onScreen(), c.shown);
        EXPECT_EQ(world.loads(kHigh), c.highLoads);
        EXPECT_EQ(world.loads(kMed), c.medLoads);
        EXPECT_EQ(world.loads(kLow), c.lowLoads);
        EXPECT_EQ(world.banner->IsBannerAdAvailable(), !c.shown.empty());
    }
}

TEST(SideBannerAds, AFailedTierIsNeverTriedAgainInTheRun) {
    BannerWorld world;
    // Both upper tiers would fill on a second request, so a retry would show up in their load
    // counts.
    world.schedule(FillSchedule::failThenFill(1, 0.1), FillSchedule::failThenFill(1, 0.1),
                   FillSchedule::fill(0.1));
    world.banner->ShowBannerMRECT();
    advance(world.engine, 1);
    ASSERT_EQ(world.onScreen(), kLow);
    // Hidden, destroyed views and new requests all stay on the low tier.
    for (int i = 0; i < 3; ++i) {
        world.banner->HideBannerMRECT();
        world.banner->ShowBannerMRECT();
        advance(world.engine, 0.5);
    }
    EXPECT_EQ(world.onScreen(), kLow);
    EXPECT_EQ(world.loads(kHigh), 1);
    EXPECT_EQ(world.loads(kMed), 1);
    EXPECT_EQ(world.loads(kLow), 1);
}

TEST(SideBannerAds, HighFailureWhileHiddenStillLoadsAndShowsTheMediumTier) {
    BannerWorld world;
    // The high tier fails at 0.3 s, after the hide at 0.1 s. By 0.4 s the medium tier has been
    // requested, and by 0.6 s it is visible: the hide applied to the high view and isn't carried
    // over to its successor.
    world.schedule(FillSchedule::noFill(0.3), FillSchedule::fill(0.1), FillSchedule::fill(0.1));
    world.banner->ShowBannerMRECT();
    advance(world.engine, 0.1);
    world.banner->HideBannerMRECT();
    advance(world.engine, 0.3);
    EXPECT_EQ(world.loads(kMed), 1);
    advance(world.engine, 0.2);
    EXPECT_EQ(world.onScreen(), kMed);
}

TEST(SideBannerAds, LowTierFailureLeavesNoViewAndEachShowLoadsItAnew) {
    BannerWorld world;
    const auto bad = FillSchedule::noFill(0.1);
    world.schedule(bad, bad, bad);
    world.banner->ShowBannerMRECT();
    advance(world.engine, 1);
    EXPECT_FALSE(world.banner->IsBannerAdAvailable());
    EXPECT_EQ(world.banner->bannerAdView, nullptr);
    // High and medium have used up their one request, so each show goes straight to low, taking
    // its count from 1 to 2, 3 and 4. The view is held while the request runs and dropped when it
    // fails 0.1 s later.
    for (int expected = 2; expected <= 4; ++expected) {
        world.banner->ShowBannerMRECT();
        EXPECT_TRUE(world.banner->IsBannerAdAvailable());
        advance(world.engine, 0.3);
        EXPECT_FALSE(world.banner->IsBannerAdAvailable());
        EXPECT_EQ(world.loads(kLow), expected);
    }
    EXPECT_EQ(world.loads(kHigh), 1);
    EXPECT_EQ(world.loads(kMed), 1);
}

TEST(SideBannerAds, FailuresWriteTheirTierLinesAndTheResponseInfo) {
    BannerWorld world;
    const auto bad = FillSchedule::noFill(0.1);
    world.schedule(bad, bad, bad);
    world.banner->ShowBannerMRECT();
    advance(world.engine, 1);
    EXPECT_TRUE(world.log.contains("Admob Banner High fail -> Load error string: No fill."));
    EXPECT_TRUE(world.log.contains("Admob Banner Med Fail -> Load error string: No fill."));
    EXPECT_TRUE(world.log.contains("Admob Banner Low fail -> Load error string: No fill."));
    // The shared prefix "mrec-" matches all three units, so this counts one response line per
    // failed tier.
    EXPECT_EQ(world.log.count("Admob Banner -> Response info: ad unit: mrec-"), 3);
    EXPECT_FALSE(world.log.contains("Admob  Start Loading Banner"));  // debug lines are off
}

TEST(SideBannerAds, SurvivesSceneChangesAndAnswersThroughInstance) {
    BannerWorld world;
    world.engine.registerScene("Next", 1, [](Scene& scene) { scene.createObject("thing"); });
    world.engine.loadScene("Next");
    world.engine.frame(0.02);
    // Fatal on failure, because the next line dereferences the instance.
    ASSERT_TRUE(SideBannerAds::Instance);
    SideBannerAds::Instance->ShowBannerMRECT();
    advance(world.engine, 0.2);
    EXPECT_EQ(world.onScreen(), kHigh);
}

}  // namespace
}  // namespace br
