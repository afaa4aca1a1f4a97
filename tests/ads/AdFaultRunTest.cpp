/*
 * Drives the shipped ad set-up through ten simulated minutes, once in the nofill mode and once in
 * the never mode, and checks that the game is left unblocked. The Flow component asks for ads on
 * fixed periods and counts the reward answers. The test steps the engine, stops Flow, waits a
 * minute for late answers, then compares the counts. Each mode gets a fresh engine and log.
 */
#include <gtest/gtest.h>

#include "ads/AdShowInterstitial.h"
#include "ads/AdsWrapper.h"
#include "ads/SideBannerAds.h"
#include "content/AdsSetup.h"
#include "menus/LoadingSecne.h"
#include "platform/PlatformServices.h"
#include "platform/ads/AdsSdk.h"
#include "platform/ads/FillSchedule.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "support/Advance.h"
#include "support/ShippedContent.h"

using namespace br;

namespace {

// Asks for every ad format at the points of a game's flow, over and over, and counts answers.
struct Flow : Component {
    int rewardAsked = 0;
    int rewardAnswered = 0;
    int rewardCompleted = 0;
    void onFrame() override {
        const double t = time().gameTime;
        const double prev = t - time().deltaTime;
        // True in the frame whose step crosses a multiple of the period: with 20, going from 19.95
        // to 20.05 changes the floor from 0 to 1. Frames need not land exactly on the multiple.
        auto every = [&](double period) { return std::floor(t / period) != std::floor(prev / period); };
        if (every(20) && AdShowInterstitial::instance) AdShowInterstitial::instance->Show_Interstitial(true);
        if (every(45)) {
            ++rewardAsked;
            // The callback captures this component, so the Flow object has to outlive every answer
            // still owed.
            AdsWrapper::get(engine()).showRewardVideo([this](bool completed, const std::string&) {
                ++rewardAnswered;
                if (completed) ++rewardCompleted;
            });
        }
        if (every(15) && SideBannerAds::Instance) SideBannerAds::Instance->ShowBannerMRECT();
        if (every(17) && SideBannerAds::Instance) SideBannerAds::Instance->HideBannerMRECT();
        if (every(10)) AdsWrapper::get(engine()).showBanner(BannerPosition::TOPRIGHT, BannerType::Banner);
        if (every(60)) {
            engine().setAppInBackground(true);
            engine().setAppInBackground(false);
        }
    }
};

}  // namespace

TEST(AdFaultRun, TenMinutesOfFailingOrSilentAdsNeverBlockTheGame) {
    ASSERT_TRUE(test::shippedContentLoads()) << test::shippedContentResult().errorText();
    for (const char* mode : {"nofill", "never"}) {
        SCOPED_TRACE(mode);
        LogCapture log;
        Engine engine;
        PlatformServices services(engine);
        std::string error;
        // Set before the scene loads, so that the set-up's first requests already meet this mode.
        AdsSdk::ensure(engine).setDefaultSchedule(*parseAdsOption(mode, error));
        engine.registerScene("Start", 0,
                             [&](Scene& scene) { AdsSetup::ensure(scene, test::shippedContent().ads); });
        engine.loadScene(0);
        engine.frame(0.1);
        Flow& flow = engine.createObject("Flow").addComponent<Flow>();

        size_t mostPending = 0;
        for (int frame = 0; frame < 6000; ++frame) {  // ten minutes at 0.1 s a frame
            engine.frame(0.1);
            mostPending = std::max(mostPending, AdsSdk::ensure(engine).pendingEvents());
        }
        // Quiet for a minute: every answer owed has arrived and the flags are back down.
        flow.setEnabled(false);
        test::advance(engine, 60, 0.1);

        // Six hundred seconds at one request per 45 gives about 13, so the bound of 10 shows that
        // Flow really ran.
        EXPECT_GT(flow.rewardAsked, 10);
        EXPECT_EQ(flow.rewardAnswered, flow.rewardAsked);
        EXPECT_EQ(flow.rewardCompleted, 0);
        EXPECT_FALSE(AdsSdk::ensure(engine).fullScreenAd().has_value());
        EXPECT_FALSE(AdShowInterstitial::instance->adShowPanel->activeSelf());
        EXPECT_FALSE(LoadingSecne::adclick);
        EXPECT_FALSE(engine.appInBackground());
        // Nothing piles up: events in flight stay few, retries stay paced.
        EXPECT_LT(mostPending, 64u);
        EXPECT_LT(AdsSdk::ensure(engine).loadHistory().size(), 2000u);
        // Only the nofill run is expected to log this.
        if (std::string(mode) == "nofill") {
            EXPECT_TRUE(log.contains("No fill"));
        }
    }
}
