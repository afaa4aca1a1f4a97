/*
 * Checks the desktop helpers that work without a window: frame pacing, frame statistics, the fit
 * of the canvas in the window, and the ad overlay. The first three are plain values fed with
 * made-up times and sizes. The overlay test also runs an engine with an ads component, because a
 * press only marks the ad and later frames close it.
 */
#include <gtest/gtest.h>

#include "backends/desktop/FramePacer.h"
#include "backends/desktop/FrameStats.h"
#include "backends/gl/ui/AdOverlay.h"
#include "backends/gl/ui/UiViewport.h"
#include "platform/ads/AdsSdk.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "support/Advance.h"

namespace br {
namespace {

using test::advanceFrames;

TEST(FramePacer, HoldsTheCapAndDoesNotRushAfterAStall) {
    FramePacer pacer(60);
    const double p = 1.0 / 60;
    EXPECT_DOUBLE_EQ(pacer.waitBeforeFrame(0), 0);
    // The first frame came at 0, so the next is due at p, about 16.7 ms; asked at 4 ms, the pacer
    // waits the remaining 12.7.
    EXPECT_NEAR(pacer.waitBeforeFrame(0.004), p - 0.004, 1e-9);
    EXPECT_NEAR(pacer.waitBeforeFrame(2 * p), 0, 1e-9);
    // A long stall: the next frames keep their spacing from now instead of running back to back.
    EXPECT_DOUBLE_EQ(pacer.waitBeforeFrame(1.0), 0);
    // The stalled frame started at once, so the next is due a full p after it.
    EXPECT_NEAR(pacer.waitBeforeFrame(1.0), p, 1e-9);
    FramePacer unlimited(0);
    EXPECT_DOUBLE_EQ(unlimited.waitBeforeFrame(0), 0);
    EXPECT_DOUBLE_EQ(unlimited.waitBeforeFrame(0), 0);
}

TEST(FrameStats, PercentilesByNearestRank) {
    FrameStats s;
    // No samples gives 0 instead of reading an empty list.
    EXPECT_DOUBLE_EQ(s.percentile(50), 0);
    for (int i = 1; i <= 100; ++i)
        s.add(i);
    EXPECT_DOUBLE_EQ(s.percentile(50), 50);
    EXPECT_DOUBLE_EQ(s.percentile(99), 99);
    EXPECT_DOUBLE_EQ(s.percentile(100), 100);
    // Rank 0 does not exist, so it becomes the first sample.
    EXPECT_DOUBLE_EQ(s.percentile(0), 1);
    // Samples are milliseconds: the median of 50 gives 1000 / 50 = 20 frames a second.
    EXPECT_DOUBLE_EQ(s.medianFps(), 20);
}

TEST(UiViewport, CanvasFitsTheWindowAndPointersMapBack) {
    struct Case {
        int w, h;
    };
    for (Case c : {Case{1280, 720}, Case{1920, 1080}, Case{1000, 1000}, Case{2560, 720}}) {
        const UiViewport vp({1280, 720}, c.w, c.h);
        // The canvas fits inside and is centred.
        const Vector2 lo = vp.toPixels({0, 0}), hi = vp.toPixels({1280, 720});
        EXPECT_GE(lo.x, -0.01f);
        EXPECT_GE(lo.y, -0.01f);
        EXPECT_LE(hi.x, c.w + 0.01f);
        EXPECT_LE(hi.y, c.h + 0.01f);
        EXPECT_NEAR(lo.x, c.w - hi.x, 0.01f);
        // A window point (top-left origin) goes back to the canvas point drawn there.
        const Vector2 unit{300, 200};
        const Vector2 px = vp.toPixels(unit);
        // toPixels counts y up from the bottom, toUnits takes it down from the top. In the 1280 x
        // 720 window, canvas y 200 is 520 from the top.
        const Vector2 back = vp.toUnits({px.x, static_cast<float>(c.h) - px.y});
        EXPECT_NEAR(back.x, unit.x, 0.01f);
        EXPECT_NEAR(back.y, unit.y, 0.01f);
    }
}

TEST(AdOverlay, BannersSitAtTheirPlacesAndTheFullScreenAdTakesPresses) {
    const Vector2 screen{1280, 720};
    BannerState top;
    top.position = AdPosition::TopRight;
    top.widthDp = 320;
    top.heightDp = 50;
    const UiRect r = AdOverlay::bannerRect(top, screen);
    // The canvas has y up, so the top right corner is (1280, 720) and the rect is given by its
    // centre.
    EXPECT_NEAR(r.centre.x + r.size.x / 2, 1280, 0.01f);
    EXPECT_NEAR(r.centre.y + r.size.y / 2, 720, 0.01f);
    BannerState smart;
    smart.position = AdPosition::Bottom;
    // Width 0 makes the banner as wide as the screen.
    smart.widthDp = 0;
    EXPECT_NEAR(AdOverlay::bannerRect(smart, screen).size.x, 1280, 0.01f);

    Engine engine;
    AdsSdkOptions options;
    // With 0 the close button shows at once, and 0 for the automatic close does not close the ad
    // during the frames run here.
    options.interstitialCloseButtonSeconds = 0;
    options.interstitialAutoCloseSeconds = 0;
    AdsSdk& sdk = engine.createObject("Sdk").addComponent<AdsSdk>(options, 1);
    // With no ad up, the press is not taken and is left for the game.
    EXPECT_FALSE(AdOverlay::pointerDown(&sdk, {640, 360}, screen));
    bool closed = false;
    FullScreenHooks hooks;
    hooks.closed = [&] { closed = true; };
    sdk.showFullScreen(FullScreenFormat::Interstitial, "unit", hooks);
    advanceFrames(engine, 5, 0.1);
    ASSERT_TRUE(AdOverlay::coversScreen(&sdk));
    ASSERT_TRUE(sdk.fullScreenAd()->closeButtonVisible);
    // A press anywhere is taken; only the close button closes.
    EXPECT_TRUE(AdOverlay::pointerDown(&sdk, {640, 360}, screen));
    engine.frame(0.1);
    EXPECT_TRUE(AdOverlay::coversScreen(&sdk));
    EXPECT_TRUE(AdOverlay::pointerDown(&sdk, AdOverlay::closeButtonRect(screen).centre, screen));
    // The press is acted on in the following frames, so they have to run before the ad is gone and
    // the hook has been called.
    advanceFrames(engine, 3, 0.1);
    EXPECT_FALSE(AdOverlay::coversScreen(&sdk));
    EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace br
