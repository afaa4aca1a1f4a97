#include "platform/replay/Monkey.h"

#include <gtest/gtest.h>

#include "platform/ads/AdsSdk.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/replay/InputPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "support/Advance.h"

namespace br {
namespace {

// A scene with a few buttons; `leak` makes every load leave one kept-alive object behind.
struct Soak {
    Engine engine;
    UiSystem ui{engine};
    InputPlayer player{engine};
    Monkey monkey{engine, player, 5};
    int taps = 0;

    explicit Soak(bool leak) {
        engine.registerScene("Street", 0, [this, leak](Scene& scene) {
            for (int i = 0; i < 4; ++i) {
                Button& b = scene.createObject("Btn" + std::to_string(i)).addComponent<Button>();
                b.setRect({200.0f + 250.0f * static_cast<float>(i), 360}, {200, 200});
                // The last button quits, as a menu's exit does.
                b.onClick.add([this, i, &scene] {
                    ++taps;
                    if (i == 3) scene.engine().app().quit();
                });
            }
            if (leak) scene.engine().keepAlive(scene.createObject("Left behind"));
        });
        engine.loadScene("Street");
        monkey.reloadSeconds = 2;
    }
    void run(int frames) {
        LogCapture quiet;
        for (int i = 0; i < frames; ++i) {
            player.beforeFrame();
            monkey.beforeFrame();
            engine.frame(test::kDisplayFrameStep);
        }
    }
};

TEST(Monkey, ReloadsCountsAndFindsNoGrowthInASoundScene) {
    Soak s(false);
    s.run(60 * 9);
    ASSERT_GE(s.monkey.samples().size(), 4u) << "the start and a reload every 2 s";
    EXPECT_EQ(s.monkey.samples().back().counts.objects, 4);
    EXPECT_GT(s.taps, 0) << "random taps reach the buttons";
    EXPECT_EQ(s.monkey.growth(), "");
}

// A quit tapped at random would end the soak early and leave the rest unchecked.
TEST(Monkey, AQuitItTapsIsCountedAndTheRunGoesOn) {
    Soak s(false);
    s.run(60 * 9);
    EXPECT_GT(s.engine.app().refusedQuits(), 0);
    EXPECT_FALSE(s.engine.app().quitRequested());
}

TEST(Monkey, ASceneThatLeavesObjectsBehindOnEachLoadIsCaught) {
    Soak s(true);
    s.run(60 * 21);
    EXPECT_NE(s.monkey.growth().find("objects grew"), std::string::npos) << s.monkey.growth();
}

TEST(Monkey, TheSameSeedPlaysTheSameInput) {
    Soak a(false), b(false);
    a.run(600);
    b.run(600);
    EXPECT_EQ(a.monkey.events(), b.monkey.events());
    EXPECT_EQ(a.taps, b.taps);
}

// An app-open ad has no end of its own: the monkey closes it as a player would and goes on
// reloading, where waiting for it would leave nothing checked.
TEST(Monkey, ClosesAFullScreenAdAndGoesOn) {
    Soak s(false);
    AdsSdk& ads = AdsSdk::ensure(s.engine);
    s.run(30);
    ads.showFullScreen(FullScreenFormat::AppOpen, "unit", {});
    s.run(2);
    ASSERT_TRUE(ads.fullScreenAd());
    s.run(60 * 10);
    EXPECT_FALSE(ads.fullScreenAd());
    EXPECT_GE(s.monkey.samples().size(), 4u) << "reloads go on after the ad";
    EXPECT_EQ(s.monkey.stall(), "");
}

// A run whose input stops (here an ad that never shows its close button holds the screen)
// reloads no more; it is reported instead of passing with nothing compared.
TEST(Monkey, ARunThatStopsReloadingIsReported) {
    Soak s(false);
    AdsSdk& ads = AdsSdk::ensure(s.engine);
    ads.options().interstitialAutoCloseSeconds = 0;
    ads.options().interstitialCloseButtonSeconds = 1e9;
    s.run(60 * 3);
    EXPECT_EQ(s.monkey.stall(), "");
    ads.showFullScreen(FullScreenFormat::Interstitial, "unit", {});
    s.run(60 * 30);
    EXPECT_EQ(s.monkey.stall(), "") << "an ad may hold the input up a while";
    s.run(60 * 40);
    EXPECT_NE(s.monkey.stall().find("no scene reload in the last"), std::string::npos) << s.monkey.stall();
}

}  // namespace
}  // namespace br
