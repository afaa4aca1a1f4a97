#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ads/AdsGameWorld.h"
#include "ads/AppOpenAds.h"
#include "support/Advance.h"

namespace br {
namespace {

using test::advance;
using testing::AdsGameWorld;
using testing::ResumeRuleCaller;

// The game with every ad loading: the wrapper's interstitials and videos, three app-open tiers,
// and the scenes' resume rule on every return to the foreground.
struct FullScreenWorld : AdsGameWorld {
    AppOpenAds* open = nullptr;
    std::optional<bool> rewarded;

    FullScreenWorld() {
        open = &engine.createObject("AppOpenAds").addComponent<AppOpenAds>("open");
        open->isTest = false;
        open->admobOpenAppAdsId = "open-high";
        open->admobOpenAppAdsIdMed = "open-med";
        open->admobOpenAppAdsIdLow = "open-low";
        engine.createObject("ResumeRule").addComponent<ResumeRuleCaller>();
        for (int second = 0;
             second < 60 && !(wrapper->isInterstitialAvailable() && wrapper->isRewardVideoAvailable());
             ++second)
            advance(engine, 1);
    }

    // Shows the ad and closes it as a player does: an interstitial runs out, a video is watched
    // to its end and its close button tapped `lingerSeconds` later.
    void watch(bool video, double lingerSeconds) {
        if (video) {
            ASSERT_TRUE(wrapper->isRewardVideoAvailable());
            wrapper->showRewardVideo([this](bool completed, const std::string&) { rewarded = completed; });
            advance(engine, sdk->options().rewardVideoSeconds + 0.1 + lingerSeconds);
            ASSERT_TRUE(sdk->tapCloseButton());
        } else {
            ASSERT_TRUE(wrapper->isInterstitialAvailable());
            wrapper->showInterstitial();
            advance(engine, sdk->options().interstitialAutoCloseSeconds + 0.1);
        }
        engine.frame(0.02);
        ASSERT_FALSE(sdk->fullScreenAd()) << "the ad closed";
    }
};

TEST(AppOpenAfterFullScreen, NoAppOpenAdShowsRightAfterAnInterstitialOrAVideoClosed) {
    const struct {
        const char* name;
        bool video;
        double lingerSeconds;  // on a finished video before tapping its close button
    } cases[] = {
        {"interstitial", false, 0},
        {"reward video", true, 0},
        // Past the 30 s the request marks: the return from the video runs the resume rule unmarked.
        {"reward video left open on its end screen", true, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FullScreenWorld world;
        ASSERT_TRUE(world.open->IsOpenAppAdAvailable());
        world.watch(c.video, c.lingerSeconds);
        // Late loads, the main menu's polling and a quick trip away all ask within the quiet time.
        for (int ask = 0; ask < 3; ++ask) {
            world.open->ShowOpenAppAdIfAvailable();
            world.open->ShowOpenAppAdIfAvailableLow();
            world.awayAndBack();
            advance(world.engine, 1);
            EXPECT_EQ(world.onScreen(), "") << "asked " << ask + 1 << " s after the ad closed";
        }
        if (c.video) {
            EXPECT_EQ(world.rewarded, std::optional<bool>(true)) << "the reward was delivered";
        }

        // A real return, well after the ad, greets the player as before.
        advance(world.engine, AppOpenAds::kQuietSecondsAfterFullScreenAd);
        LoadingSecne::adclick = false;
        world.awayAndBack();
        world.engine.frame(0.02);
        EXPECT_EQ(world.onScreen(), "open-high");
    }
}

}  // namespace
}  // namespace br
