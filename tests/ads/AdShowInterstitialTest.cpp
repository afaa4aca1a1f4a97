/*
 * Tests the panel that covers the game before an interstitial, the rectangle banner asked for
 * along with it, and the adclick flag that holds app-open ads back. Show_Interstitial() raises the
 * panel only if an ad is ready, waits about 0.8 s of real time, then lowers it and asks for the
 * ads. CoverWorld wires these parts together, and tests that need an interstitial first run the
 * engine for five seconds or more so that it is loaded.
 */
#include "ads/AdShowInterstitial.h"

#include <gtest/gtest.h>

#include "ads/AdsGameWorld.h"
#include "ads/AppOpenAds.h"
#include "ads/SideBannerAds.h"
#include "platform/core/Scene.h"
#include "support/Advance.h"

namespace br {
namespace {

using test::advance;
using testing::AdsGameWorld;
using testing::ResumeRuleCaller;

/// Counts how often its object is switched on.
struct SwitchProbe : Component {
    int switchedOn = 0;
    void onSwitchOn() override { ++switchedOn; }
};

// An ad world with a cover, its panel and a rectangle banner already wired. The panel starts
// switched off, since a request is what raises it, and the raw pointers refer to objects the
// engine created.
struct CoverWorld : AdsGameWorld {
    AdShowInterstitial* cover = nullptr;
    SceneObject* panel = nullptr;
    SwitchProbe* panelProbe = nullptr;
    SideBannerAds* banner = nullptr;

    explicit CoverWorld(FillSchedule schedule = FillSchedule::fill(0.1)) : AdsGameWorld(schedule) {
        SceneObject& object = engine.createObject("AdShowInterstitial");
        cover = &object.addComponent<AdShowInterstitial>();
        panel = &engine.createObject("adShowPanel", &object);
        panelProbe = &panel->addComponent<SwitchProbe>();
        panel->setActive(false);
        // Clears whatever the set-up counted, so tests see only later switch-ons.
        panelProbe->switchedOn = 0;
        cover->adShowPanel = panel;
        banner = &engine.createObject("SideBannerAds").addComponent<SideBannerAds>();
        banner->bannerIdHighZum = "mrec-high";
        banner->bannerIdMediumZum = "mrec-med";
        banner->bannerIdAllZum = "mrec-low";
        engine.frame(0.02);
    }
};

TEST(AdShowInterstitial, FailPanelRequestsInterstitialAndBannerOnRealTimeWhileFrozen) {
    CoverWorld world;
    advance(world.engine, 5);
    ASSERT_TRUE(world.wrapper->isInterstitialAvailable());
    AdShowInterstitial::instance->Show_Interstitial(true);
    world.engine.setTimeScale(0);  // as the fail panel does right after asking
    EXPECT_TRUE(world.panel->activeSelf());
    EXPECT_FALSE(LoadingSecne::adclick);
    advance(world.engine, 0.76);
    EXPECT_TRUE(world.panel->activeSelf());
    EXPECT_EQ(world.loads("mrec-high"), 0);
    // 0.76 + 0.06 = 0.82 s: the two checks bracket the cover's wait, and with game time frozen
    // only a real-time wait can end.
    advance(world.engine, 0.06);
    EXPECT_FALSE(world.panel->activeSelf());
    EXPECT_TRUE(LoadingSecne::adclick);
    EXPECT_EQ(world.loads("mrec-high"), 1);
    world.engine.frame(0.02);
    EXPECT_EQ(world.onScreen(), "splash-high");
}

TEST(AdShowInterstitial, WithNothingReadyOnlyTheRectangleBannerMayShow) {
    for (bool mrec : {false, true}) {
        SCOPED_TRACE(mrec ? "mrec" : "no mrec");
        CoverWorld world;
        // Only one short frame has run, so no interstitial has loaded yet.
        ASSERT_FALSE(world.wrapper->isInterstitialAvailable());
        AdShowInterstitial::instance->Show_Interstitial(mrec);
        EXPECT_EQ(world.loads("mrec-high"), mrec ? 1 : 0);  // at once, not after the cover time
        advance(world.engine, 2);
        EXPECT_EQ(world.panelProbe->switchedOn, 0);
        EXPECT_FALSE(LoadingSecne::adclick);
        EXPECT_EQ(world.onScreen(), "");
        // Two seconds is ample for the banner's 0.1 s fill.
        EXPECT_EQ(world.sdk->visibleBanners().size(), mrec ? 1u : 0u);
    }
}

TEST(AdShowInterstitial, OverlappingRequestsEachAskAndTheFirstToFinishLowersTheCover) {
    CoverWorld world;
    advance(world.engine, 5);
    world.cover->Show_Interstitial(false);
    advance(world.engine, 0.4);
    world.cover->Show_Interstitial(false);
    // The second request finds the panel already up, so it is not switched on again.
    EXPECT_EQ(world.panelProbe->switchedOn, 1);
    advance(world.engine, 0.44);
    EXPECT_FALSE(world.panel->activeSelf());  // the first routine is done, the second still waits
    // Three first loads and the reload that follows the first show make four. The second request,
    // made 0.4 s later, is due at about 1.2 s; the clock then reaches 1.24 s and the count five.
    EXPECT_EQ(world.log.count("inter ad loading from id: "), 4);
    advance(world.engine, 0.4);
    EXPECT_EQ(world.log.count("inter ad loading from id: "), 5);
}

TEST(AdShowInterstitial, InterstitialTakesFocusAndGivesItBack) {
    CoverWorld world;
    advance(world.engine, 5);
    world.cover->Show_Interstitial(false);
    advance(world.engine, 0.9);
    EXPECT_TRUE(world.engine.appInBackground());
    advance(world.engine, world.sdk->options().interstitialAutoCloseSeconds + 0.1);
    EXPECT_FALSE(world.engine.appInBackground());
    // One loss and one return, in that order, with no repeats.
    EXPECT_EQ(world.focus->calls, (std::vector<bool>{true, false}));
}

TEST(AdShowInterstitial, ALaterCopyRemovesItselfAndTheFirstKeepsWorkingAcrossScenes) {
    CoverWorld world;
    world.engine.registerScene("GamePlay", 2, [](Scene& scene) {
        SceneObject& copy = scene.createObject("AdShowInterstitial copy");
        copy.addComponent<AdShowInterstitial>();
    });
    world.engine.loadScene("GamePlay");
    advance(world.engine, 5);
    // The scene change left the first component in place, and its panel still works below.
    EXPECT_EQ(AdShowInterstitial::instance.get(), world.cover);
    EXPECT_EQ(world.engine.find("AdShowInterstitial copy"), nullptr);
    AdShowInterstitial::instance->Show_Interstitial(false);
    EXPECT_TRUE(world.panel->activeSelf());
    advance(world.engine, 0.9);
    EXPECT_EQ(world.onScreen(), "splash-high");
}

// After a full-screen request `adclick` holds app-open ads back for a span of game time.
TEST(AdShowInterstitial, AdclickHoldsAppOpenAdsBackForItsGameTimeSpan) {
    struct Case {
        const char* name;
        bool reward;
        double clearAfter;
    };
    const Case cases[] = {{"interstitial", false, 10}, {"reward video", true, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoverWorld world;
        world.sdk->options().interstitialAutoCloseSeconds = 0;
        auto& appOpen = world.engine.createObject("AppOpenAds").addComponent<AppOpenAds>("open");
        appOpen.isTest = false;
        world.engine.createObject("resume").addComponent<ResumeRuleCaller>();
        advance(world.engine, 8);
        ASSERT_TRUE(appOpen.IsOpenAppAdAvailable());

        if (c.reward)
            world.wrapper->showRewardVideo(nullptr);
        else
            world.wrapper->showInterstitial();
        EXPECT_TRUE(LoadingSecne::adclick);
        advance(world.engine, 1);
        world.sdk->closeFullScreenAd();
        advance(world.engine, 0.1);
        EXPECT_EQ(world.onScreen(), "");  // back in the game: no app-open ad

        // Paused: game time stands still, and so does the flag.
        world.engine.setTimeScale(0);
        // Longer than the whole span, to show that real time does not count towards it.
        advance(world.engine, c.clearAfter + 5, 0.1);
        EXPECT_TRUE(LoadingSecne::adclick);
        world.awayAndBack();
        world.engine.frame(0.02);
        EXPECT_EQ(world.onScreen(), "");

        world.engine.setTimeScale(1);
        // Of the interstitial's 10 s, 1.1 passed before the pause; 8.7 more make 9.8, so the flag
        // is still up, and another 0.4 reaches 10.2 and clears it. The frames run at time scale 0
        // add nothing.
        advance(world.engine, c.clearAfter - 1.3);
        EXPECT_TRUE(LoadingSecne::adclick);
        advance(world.engine, 0.4);
        EXPECT_FALSE(LoadingSecne::adclick);
        world.awayAndBack();
        world.engine.frame(0.02);
        EXPECT_EQ(world.onScreen(), "open");
    }
}

TEST(AdShowInterstitial, EachRequestSchedulesItsOwnClearAndTheFirstOneWins) {
    CoverWorld world;
    advance(world.engine, 5);
    world.wrapper->showInterstitial();
    advance(world.engine, 6);
    world.wrapper->showInterstitial();
    // 6 + 4.2 = 10.2 s: past the first request's clear at 10 s but well before the second's own at
    // 16 s, so a later request does not extend the hold.
    advance(world.engine, 4.2);
    EXPECT_FALSE(LoadingSecne::adclick);
}

}  // namespace
}  // namespace br
