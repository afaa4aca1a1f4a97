#include <gtest/gtest.h>

#include "backends/desktop/AdOverlay.h"
#include "backends/desktop/FigurePose.h"
#include "backends/desktop/FramePacer.h"
#include "backends/desktop/FrameStats.h"
#include "backends/desktop/ParticleField.h"
#include "backends/desktop/SkyLook.h"
#include "backends/desktop/UiViewport.h"
#include "platform/ads/AdsSdk.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "support/Advance.h"

namespace br {
namespace {

using test::advanceFrames;

TEST(FramePacer, HoldsTheCapAndDoesNotRushAfterAStall) {
    FramePacer pacer(60);
    const double p = 1.0 / 60;
    EXPECT_DOUBLE_EQ(pacer.waitBeforeFrame(0), 0);
    EXPECT_NEAR(pacer.waitBeforeFrame(0.004), p - 0.004, 1e-9);
    EXPECT_NEAR(pacer.waitBeforeFrame(2 * p), 0, 1e-9);
    // A long stall: the next frames keep their spacing from now instead of running back to back.
    EXPECT_DOUBLE_EQ(pacer.waitBeforeFrame(1.0), 0);
    EXPECT_NEAR(pacer.waitBeforeFrame(1.0), p, 1e-9);
    FramePacer unlimited(0);
    EXPECT_DOUBLE_EQ(unlimited.waitBeforeFrame(0), 0);
    EXPECT_DOUBLE_EQ(unlimited.waitBeforeFrame(0), 0);
}

TEST(FrameStats, PercentilesByNearestRank) {
    FrameStats s;
    EXPECT_DOUBLE_EQ(s.percentile(50), 0);
    for (int i = 1; i <= 100; ++i)
        s.add(i);
    EXPECT_DOUBLE_EQ(s.percentile(50), 50);
    EXPECT_DOUBLE_EQ(s.percentile(99), 99);
    EXPECT_DOUBLE_EQ(s.percentile(100), 100);
    EXPECT_DOUBLE_EQ(s.percentile(0), 1);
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
        const Vector2 back = vp.toUnits({px.x, static_cast<float>(c.h) - px.y});
        EXPECT_NEAR(back.x, unit.x, 0.01f);
        EXPECT_NEAR(back.y, unit.y, 0.01f);
    }
}

TEST(FigurePose, AnimatorStatesAndParametersPickTheAction) {
    Engine engine;
    auto& a = engine.createObject("figure").addComponent<Animator>();
    EXPECT_EQ(FigurePose::actionFor(nullptr), FigureAction::Standing);
    EXPECT_EQ(FigurePose::actionFor(&a), FigureAction::Standing);
    struct Case {
        const char* state;
        FigureAction action;
    };
    for (Case c : {Case{"walking", FigureAction::Walking}, Case{"Sitting", FigureAction::Sitting},
                   Case{"sit_idle", FigureAction::Sitting}, Case{"run", FigureAction::Running},
                   Case{"lying", FigureAction::Lying}, Case{"standing", FigureAction::Standing},
                   Case{"idle", FigureAction::Standing}}) {
        a.setState(c.state);
        EXPECT_EQ(FigurePose::actionFor(&a), c.action) << c.state;
    }
    a.setState("");
    a.setBool("isWalking", true);
    EXPECT_EQ(FigurePose::actionFor(&a), FigureAction::Walking);
    a.setBool("isWalking", false);
    a.setFloat("Speed", 4);
    EXPECT_EQ(FigurePose::actionFor(&a), FigureAction::Running);
}

TEST(FigurePose, SittingBendsTheLegsForwardAndWalkingSwingsThem) {
    const FigurePoseResult sit = FigurePose::evaluate(FigureAction::Sitting, 0);
    ModelPart leg;
    leg.role = PartRole::LeftLeg;
    leg.pivot = {0, 0.9f, 0};
    // The foot (below the hip) ends up in front of it.
    const Vector3 foot = Vector3(sit.partTransform(leg) * Vector4(0, 0.05f, 0, 1));
    EXPECT_GT(foot.z, 0.6f);
    const FigurePoseResult a = FigurePose::evaluate(FigureAction::Walking, 0.1f);
    EXPECT_NE(a.leftLeg, 0);
    EXPECT_FLOAT_EQ(a.leftLeg, -a.rightLeg);
    const FigurePoseResult lying = FigurePose::evaluate(FigureAction::Lying, 0);
    const Vector3 head = Vector3(lying.root * Vector4(0, 1.7f, 0, 1));
    EXPECT_LT(head.y, 0.5f);
}

TEST(ParticleField, WeatherSurroundsTheViewerWhereverTheEffectSits) {
    std::vector<ParticleVertex> out;
    const ParticleField::View view{{500, 2, 800}, {1, 0, 0}, {0, 1, 0}};
    ParticleField::build("rain", {0, 12, 0}, 3.0f, 1, view, 7, out);
    ASSERT_FALSE(out.empty());
    for (const ParticleVertex& v : out) {
        EXPECT_NEAR(v.position.x, 500, 20);
        EXPECT_NEAR(v.position.z, 800, 20);
    }
    EXPECT_TRUE(ParticleField::isWeather("snow"));
    EXPECT_FALSE(ParticleField::isWeather("checkpoint"));
    // A burst comes out of its emitter and fades by the end of its run.
    std::vector<ParticleVertex> burst;
    ParticleField::build("checkpoint", {10, 0, 10}, 0.1f, 1.5f, view, 3, burst);
    ASSERT_FALSE(burst.empty());
    EXPECT_NEAR(burst.front().position.x, 10, 3);
    std::vector<ParticleVertex> late;
    ParticleField::build("checkpoint", {10, 0, 10}, 1.5f, 1.5f, view, 3, late);
    for (const ParticleVertex& v : late)
        EXPECT_EQ(v.color[3], 0);
}

TEST(SkyLook, SkyObjectsNameTheirWeatherAndColourTheSky) {
    EXPECT_EQ(SkyLook::weatherFor("RainSkyBox", "sky"), SkyWeather::Rain);
    EXPECT_EQ(SkyLook::weatherFor("SnowFallSkyBox", "sky"), SkyWeather::Snow);
    EXPECT_EQ(SkyLook::weatherFor("X", "sky_sandstorm"), SkyWeather::Sandstorm);
    EXPECT_EQ(SkyLook::weatherFor("SimpleSkyBox", "sky"), SkyWeather::Clear);
    const SkyLook clear = SkyLook::make({1, 1, 1, 1}, SkyWeather::Clear);
    EXPECT_GT(clear.zenith.z, clear.zenith.x);  // blue
    const SkyLook grey = SkyLook::make({0.4f, 0.45f, 0.5f, 1}, SkyWeather::Rain);
    EXPECT_LT(grey.zenith.z, 0.5f);
    EXPECT_GT(grey.horizon.x, grey.zenith.x);  // paler towards the horizon
}

TEST(AdOverlay, BannersSitAtTheirPlacesAndTheFullScreenAdTakesPresses) {
    const Vector2 screen{1280, 720};
    BannerState top;
    top.position = AdPosition::TopRight;
    top.widthDp = 320;
    top.heightDp = 50;
    const UiRect r = AdOverlay::bannerRect(top, screen);
    EXPECT_NEAR(r.centre.x + r.size.x / 2, 1280, 0.01f);
    EXPECT_NEAR(r.centre.y + r.size.y / 2, 720, 0.01f);
    BannerState smart;
    smart.position = AdPosition::Bottom;
    smart.widthDp = 0;
    EXPECT_NEAR(AdOverlay::bannerRect(smart, screen).size.x, 1280, 0.01f);

    Engine engine;
    AdsSdkOptions options;
    options.interstitialCloseButtonSeconds = 0;
    options.interstitialAutoCloseSeconds = 0;
    AdsSdk& sdk = engine.createObject("Sdk").addComponent<AdsSdk>(options, 1);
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
    advanceFrames(engine, 3, 0.1);
    EXPECT_FALSE(AdOverlay::coversScreen(&sdk));
    EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace br
