/*
 * Renders the main menu scene offscreen and judges the finished picture by the colours found at
 * expected places. Each test hands shoot() a setup step for the saved settings and a script keyed
 * on the frame number, which opens the wanted screen through the menu controllers. The picture
 * comes back with the run's exit code. A test first skips if there is no video, then requires code
 * zero, and only then reads pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "backends/desktop/DesktopRunner.h"
#include "backends/desktop/Screenshot.h"
#include "content/MainMenuScene.h"
#include "gameplay/SavedKeys.h"
#include "menus/MainMenuController.h"
#include "menus/VehicleSelectionController.h"
#include "platform/ads/AdsSdk.h"
#include "platform/ads/FillSchedule.h"
#include "support/OffscreenRun.h"
#include "support/SceneFixture.h"
#include "support/Video.h"

namespace br {
namespace {

// Pictures of the menu screens, kept next to the tests (the README shows them).
using MenuShot = test::Shot;

// The prepare step runs before the scene is loaded, so saved cash or progress is in place when the
// menu starts. The script runs before each frame with that frame's number. Either may be left
// empty.
MenuShot shoot(const std::string& name, int64_t frames, std::function<void(test::SceneFixture&)> prepare,
               std::function<void(test::SceneFixture&, int64_t)> script = {}) {
    test::useOffscreenVideo();
    test::SceneFixture game;
    MainMenuController::appOpenStarted = true;
    // The ad schedule is set before the scene loads, because an ad drawn over the menu would cover
    // the pixels the tests read.
    AdsSdk::ensure(game.engine).setDefaultSchedule(FillSchedule::noFill(0.1));
    if (prepare) prepare(game);
    game.engine.loadScene(SceneName::kMainMenu);
    DesktopRunner runner;
    test::setUpOffscreen(runner, frames);
    runner.screenshot = test::artefact(name);
    // The lambda holds game and script by reference, which works because the run ends before this
    // function returns.
    if (script) runner.beforeFrame = [&](Engine&, int64_t n) { script(game, n); };
    return test::shoot(runner, game.engine);
}

// Whether a pixel of the wanted kind lies within `reach` of (x, y), picture coordinates from the
// top-left, so a layout that moves a few pixels still passes.
template <class Test>
bool near(const Pixmap& img, int x, int y, Test test, int reach = 14) {
    return test::nearPixel(img, x, y, test, reach, 2);
}

// Green has to lead both other channels, not just be bright: (0.3, 0.7, 0.4) passes, while white
// fails because no channel leads.
bool green(const Color& c) {
    return c.g > 0.5f && c.g > c.r + 0.2f && c.g > c.b + 0.15f;
}
// The low blue limit is what keeps white and pale sky from counting as yellow.
bool yellow(const Color& c) {
    return c.r > 0.8f && c.g > 0.6f && c.b < 0.35f;
}
float brightness(const Color& c) {
    return (c.r + c.g + c.b) / 3;
}

TEST(MenuScreens, MainMenuShowsItsTitleAndPlayButtonOverTheStreet) {
    const MenuShot shot = shoot("menu-main", 20, {});
    BUSRIDE_NEEDS_VIDEO(shot.code == DesktopRunner::kNoVideo);
    ASSERT_EQ(shot.code, 0);
    EXPECT_TRUE(near(shot.image, 280, 340, green)) << "PLAY";
    EXPECT_TRUE(near(shot.image, 280, 110, yellow)) << "the title";
    EXPECT_GT(shot.image.get(1100, 60).b, 0.6f) << "the sky over the street";
}

TEST(MenuScreens, GarageShowsALockedBusAsLockedWithItsPrice) {
    // The garage opens on frame 12 and moves on to the second bus on frame 14. The rest of the 200
    // frames give that bus time to drive in before the picture is judged.
    const MenuShot shot = shoot("menu-garage", 200, {}, [](test::SceneFixture& game, int64_t n) {
        if (n == 12) MainMenuController::instance->BtnAction("play");
        if (n == 14)
            game.find(MainMenuScene::kGaragePanel)
                ->getComponent<VehicleSelectionController>()
                ->BtnActions("next");
    });
    BUSRIDE_NEEDS_VIDEO(shot.code == DesktopRunner::kNoVideo);
    ASSERT_EQ(shot.code, 0);
    EXPECT_TRUE(near(shot.image, 850, 185, yellow)) << "the lock badge";
    EXPECT_TRUE(near(shot.image, 680, 640, green)) << "BUY";
    EXPECT_TRUE(near(shot.image, 750, 550, yellow)) << "the price's coin";
}

// A bus bought with cash is celebrated: 4 s after the purchase the close-up camera shows the
// confetti coming down over the bus (violet is a confetti colour found nowhere else in the garage).
TEST(MenuScreens, BuyingABusRainsConfettiIntoTheCelebrationView) {
    constexpr int64_t kBuyFrame = 80;
    // The run is 80 + 240 = 320 frames long, which leaves four seconds after the purchase at 60
    // frames a second.
    const MenuShot shot = shoot(
        "menu-garage-celebration", kBuyFrame + 4 * 60,
        [](test::SceneFixture& game) { game.settings().setInt(SavedKeys::kTotalCash, 5000); },
        [](test::SceneFixture& game, int64_t n) {
            if (n == 12) MainMenuController::instance->BtnAction("play");
            if (n != 14 && n != kBuyFrame) return;
            auto* garage = game.find(MainMenuScene::kGaragePanel)->getComponent<VehicleSelectionController>();
            if (n == 14) garage->BtnActions("next");
            // Buys directly instead of going through the buy and yes buttons, so no confirmation
            // step shifts the timing.
            if (n == kBuyFrame) garage->BuyAndCelebrate();
        });
    BUSRIDE_NEEDS_VIDEO(shot.code == DesktopRunner::kNoVideo);
    ASSERT_EQ(shot.code, 0);
    int violet = 0;
    // Steps by two in both directions and so samples a quarter of the pixels; more than 40 hits
    // stand for roughly 160 violet pixels.
    for (int y = 0; y < shot.image.height; y += 2)
        for (int x = 0; x < shot.image.width; x += 2) {
            const Color c = shot.image.get(x, y);
            if (c.r > 0.65f && c.b > 0.7f && c.g < 0.55f) ++violet;
        }
    EXPECT_GT(violet, 40) << "confetti in view";
}

TEST(MenuScreens, LevelSelectionDarkensTheLockedLevels) {
    const MenuShot shot = shoot(
        "menu-levels", 30,
        [](test::SceneFixture& game) { game.settings().setInt(SavedKeys::kLevelCompleted, 3); },
        [](test::SceneFixture& game, int64_t n) {
            if (n != 12) return;
            MainMenuController::instance->BtnAction("play");
            game.find(MainMenuScene::kGaragePanel)
                ->getComponent<VehicleSelectionController>()
                ->BtnActions("select");
        });
    BUSRIDE_NEEDS_VIDEO(shot.code == DesktopRunner::kNoVideo);
    ASSERT_EQ(shot.code, 0);
    // Tiles' left edges (clear of the number and the lock icon): levels 1 and 3 open, 4 and 6 locked.
    const float open = brightness(shot.image.get(184, 260)), openToo = brightness(shot.image.get(560, 260));
    // Tiles are 188 pixels apart, so level 4 is at 184 + 3 * 188 = 748. With five to a row, level
    // 6 starts the second row, back at x 184.
    const float locked = brightness(shot.image.get(748, 260)),
                lockedToo = brightness(shot.image.get(184, 500));
    EXPECT_GT(open, locked + 0.15f);
    EXPECT_GT(openToo, lockedToo + 0.15f);
}

}  // namespace
}  // namespace br
