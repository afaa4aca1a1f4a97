/*
 * Drives the app-open ad component against a simulated ads SDK and checks which of its three tiers
 * is requested, held and shown as simulated time passes. A test advances the engine past the
 * delayed first requests, asks for a tier directly or runs the resume rule, then reads the screen,
 * the load counts and the captured log. Requests leave about a second after the component is
 * created and fill 0.1 s later by default, so 1.3 s is enough for every filling tier to be loaded.
 */
#include "ads/AppOpenAds.h"

#include <gtest/gtest.h>

#include "ads/AdsTestWorld.h"
#include "ads/AppOpenResume.h"
#include "platform/ads/AppOpenAd.h"
#include "platform/core/Scene.h"
#include "support/Advance.h"

namespace br {
namespace {

using test::advance;
using testing::AdsTestWorld;

// One distinct unit per tier lets a load count or the ad on screen identify the tier it came from.
const std::string kHigh = "open-high", kMed = "open-med", kLow = "open-low";

struct OpenWorld : AdsTestWorld {
    AppOpenAds* ads = nullptr;
    LogCapture log;

    // The units are assigned after the component exists, which works because its first requests
    // wait about a second. isTest starts out true and would replace the high unit with the SDK's
    // test unit, so it is switched off unless a test asks for it.
    explicit OpenWorld(bool isTest = false) {
        ads = &engine.createObject("AppOpenAds").addComponent<AppOpenAds>("configured");
        ads->isTest = isTest;
        ads->admobOpenAppAdsId = kHigh;
        ads->admobOpenAppAdsIdMed = kMed;
        ads->admobOpenAppAdsIdLow = kLow;
    }
    /// Sends the app away and brings it back, running the resume rule as the scenes do.
    void resume() {
        showAppOpenAdOnResume(true);
        showAppOpenAdOnResume(false);
        engine.frame(0.02);
    }
    std::string onScreen() const { return sdk->fullScreenAd() ? sdk->fullScreenAd()->adUnitId : ""; }
};

TEST(AppOpenAds, NothingIsHeldBeforeTheFirstSecond) {
    OpenWorld world;
    advance(world.engine, 0.9);
    EXPECT_FALSE(world.ads->IsOpenAppAdAvailable());
    EXPECT_FALSE(world.ads->IsOpenAppAdAvailableMed());
    EXPECT_FALSE(world.ads->IsOpenAppAdAvailableLow());
    world.ads->ShowOpenAppAdIfAvailable();
    world.ads->ShowOpenAppAdIfAvailableMed();
    world.ads->ShowOpenAppAdIfAvailableLow();
    world.engine.frame(0.02);
    EXPECT_EQ(world.onScreen(), "");
    // An empty history shows that no request had been sent by 0.92 s, not just that none had
    // answered. The next 0.4 s reach 1.32 s, past both the first second and the 0.1 s fill.
    EXPECT_TRUE(world.sdk->loadHistory().empty());
    advance(world.engine, 0.4);
    EXPECT_TRUE(world.ads->IsOpenAppAdAvailable());
}

TEST(AppOpenAds, TestSwitchChangesOnlyTheHighTierUnit) {
    for (bool isTest : {true, false}) {
        OpenWorld world(isTest);
        advance(world.engine, 1.3);
        EXPECT_EQ(world.loads(std::string(AdsSdk::kAppOpenTestAdUnit)), isTest ? 1 : 0);
        EXPECT_EQ(world.loads(kHigh), isTest ? 0 : 1);
        EXPECT_EQ(world.loads(kMed), 1);
        EXPECT_EQ(world.loads(kLow), 1);
    }
}

TEST(AppOpenAds, ConstructorGivesEveryTierTheConfiguredUnit) {
    AppOpenAds ads("unit-x");
    EXPECT_EQ(ads.admobOpenAppAdsId, "unit-x");
    EXPECT_EQ(ads.admobOpenAppAdsIdMed, "unit-x");
    EXPECT_EQ(ads.admobOpenAppAdsIdLow, "unit-x");
    EXPECT_TRUE(ads.isTest);
    EXPECT_EQ(ads.Orientation, ScreenOrientation::Portrait);
}

TEST(AppOpenAds, ResumeShowsTheFirstLoadedTierOnly) {
    struct Case {
        const char* name;
        bool highFills, medFills;
        std::string shown;
        const char* line;
    };
    const Case cases[] = {
        {"all loaded", true, true, kHigh, "High app open chala"},
        {"high failed", false, true, kMed, "Medium app open chala"},
        {"only low", false, false, kLow, "Low app open chala"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWorld world;
        // The schedules have to be in place before the first requests leave. The low tier keeps
        // the default fill, so the last row still has an ad to show.
        world.sdk->setSchedule(kHigh, c.highFills ? FillSchedule::fill(0.1) : FillSchedule::noFill(0.1));
        world.sdk->setSchedule(kMed, c.medFills ? FillSchedule::fill(0.1) : FillSchedule::noFill(0.1));
        advance(world.engine, 1.3);
        world.resume();
        EXPECT_EQ(world.onScreen(), c.shown);
        // The three tier lines share this ending, so a count of one proves that no second tier was
        // shown after the first loaded one.
        EXPECT_EQ(world.log.count("app open chala"), 1);
        EXPECT_TRUE(world.log.contains(c.line));
        EXPECT_TRUE(world.engine.appInBackground());
        EXPECT_EQ(world.log.contains("Failed to load the High ad. (reason: No fill.)"), !c.highFills);
    }
}

TEST(AppOpenAds, DismissDropsAllThreeAndReloadsThem) {
    OpenWorld world;
    advance(world.engine, 1.3);
    world.resume();
    world.engine.frame(0.02);
    EXPECT_TRUE(world.log.contains("Displayed app open ad"));
    EXPECT_TRUE(world.log.contains("Recorded ad impression"));
    EXPECT_TRUE(world.log.contains("Received paid event. (currency: USD, value: 1500"));
    EXPECT_FALSE(world.log.contains("value: 1500)"));
    world.sdk->tapCloseButton();
    world.engine.frame(0.02);
    EXPECT_TRUE(world.log.contains("Closed app open ad"));
    // Only the high ad was shown, yet the other two go as well. The single 0.02 s frame is shorter
    // than the 0.1 s fill, so the gap before the reloads answer can be seen.
    EXPECT_FALSE(world.ads->IsOpenAppAdAvailable());
    EXPECT_FALSE(world.ads->IsOpenAppAdAvailableMed());
    EXPECT_FALSE(world.ads->IsOpenAppAdAvailableLow());
    for (const auto& unit : {kHigh, kMed, kLow})
        EXPECT_EQ(world.loads(unit), 2) << unit;
    // Coming back from the app-open ad itself showed nothing more.
    EXPECT_EQ(world.onScreen(), "");
    advance(world.engine, 0.2);
    EXPECT_TRUE(world.ads->IsOpenAppAdAvailable());
}

TEST(AppOpenAds, NoSecondAdWhileOneIsOnScreen) {
    OpenWorld world;
    advance(world.engine, 1.3);
    world.ads->ShowOpenAppAdIfAvailable();
    world.engine.frame(0.02);
    ASSERT_EQ(world.onScreen(), kHigh);
    // The medium ad is loaded too, so this request and the resume are turned down because an ad is
    // on screen, not for lack of one.
    world.ads->ShowOpenAppAdIfAvailableMed();
    world.resume();
    EXPECT_EQ(world.log.count("app open chala"), 1);
    EXPECT_EQ(world.onScreen(), kHigh);
}

TEST(AppOpenAds, AdclickKeepsTheResumeRuleQuiet) {
    OpenWorld world;
    advance(world.engine, 1.3);
    LoadingSecne::adclick = true;
    world.resume();
    EXPECT_EQ(world.onScreen(), "");
    LoadingSecne::adclick = false;
    world.resume();
    EXPECT_EQ(world.onScreen(), kHigh);
}

TEST(AppOpenAds, FailedPresentDropsOnlyTheHighTierAndReloadsAll) {
    OpenWorld world;
    advance(world.engine, 1.3);
    world.sdk->setShowFailure(kMed, true);
    world.ads->ShowOpenAppAdIfAvailableMed();
    world.engine.frame(0.02);
    EXPECT_TRUE(world.log.contains("Failed to present the ad (reason: The ad could not be shown.)"));
    // Just 0.02 s have passed, less than the 0.1 s fill, so these answers show what the failure
    // itself left behind: an empty high slot, and a medium slot still holding the ad that failed.
    EXPECT_FALSE(world.ads->IsOpenAppAdAvailable());
    EXPECT_TRUE(world.ads->IsOpenAppAdAvailableMed());
    for (const auto& unit : {kHigh, kMed, kLow})
        EXPECT_EQ(world.loads(unit), 2) << unit;
    EXPECT_FALSE(world.engine.appInBackground());
}

TEST(AppOpenAds, AnAdThatNeverPresentsGetsOneSetOfHandlersAndOneReloadPerFailure) {
    OpenWorld world;
    world.sdk->setSchedule(kHigh, FillSchedule::noFill(0.1));
    world.sdk->setSchedule(kLow, FillSchedule::noFill(0.1));
    advance(world.engine, 1.3);
    ASSERT_TRUE(world.ads->IsOpenAppAdAvailableMed());
    const std::shared_ptr<AppOpenAd> med = world.ads->admobOpenAppAdMed;
    // Reloads of the medium tier never answer, so the same broken ad stays held.
    world.sdk->setSchedule(kMed, FillSchedule::never());
    world.sdk->setShowFailure(kMed, true);
    constexpr int kResumes = 20;
    for (int i = 0; i < kResumes; ++i) {
        world.resume();
        advance(world.engine, 0.1);
    }
    EXPECT_EQ(world.ads->admobOpenAppAdMed, med);
    // Handlers added again at every show would pile up on this one ad: the second failure would
    // reload twice and the twentieth twenty times. One of each keeps the total at 1 + 20 = 21
    // requests per unit.
    EXPECT_EQ(med->failedToPresent.size(), 1u);
    EXPECT_EQ(med->dismissed.size(), 1u);
    EXPECT_EQ(med->paid.size(), 1u);
    for (const auto& unit : {kHigh, kMed, kLow})
        EXPECT_EQ(world.loads(unit), 1 + kResumes) << unit << ": one reload per failed show";
}

TEST(AppOpenAds, ALaterCopyRemovesItselfAndTheFirstKeepsServing) {
    OpenWorld world;
    world.engine.registerScene("Menu", 1, [](Scene& scene) {
        scene.createObject("AppOpenAds copy").addComponent<AppOpenAds>("copy");
    });
    world.engine.loadScene("Menu");
    // Long enough for the copy to have sent its own first requests had it stayed, so the zero
    // count below is meaningful.
    advance(world.engine, 1.3);
    EXPECT_EQ(AppOpenAds::instance.get(), world.ads);
    EXPECT_EQ(world.engine.find("AppOpenAds copy"), nullptr);
    EXPECT_EQ(world.loads("copy"), 0);
    world.resume();
    EXPECT_EQ(world.onScreen(), kHigh);
}

}  // namespace
}  // namespace br
