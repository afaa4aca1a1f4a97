#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "backends/desktop/DesktopRunner.h"
#include "backends/desktop/LayoutChecks.h"
#include "content/MainMenuScene.h"
#include "content/SceneCatalog.h"
#include "content/SettingsPanelBuilder.h"
#include "content/StartScene.h"
#include "gameplay/SavedKeys.h"
#include "menus/LevelSelectionController.h"
#include "menus/MainMenuController.h"
#include "menus/VehicleSelectionController.h"
#include "platform/ads/FillSchedule.h"
#include "platform/core/AppServices.h"
#include "platform/ui/Button.h"
#include "support/SceneFixture.h"

namespace br {
namespace {

using test::kScreenShapes;
using test::ScreenCase;

// One screen of the menus as the player reaches it: the scene it is on, the cash and progress it
// starts from, the taps that open it, and when it is there to be looked at (a frame, or once
// `ready` holds from that frame on for screens that wait on loading).
struct MenuMoment {
    const char* name;
    int scene;
    int64_t frames;
    int64_t checkAt;
    int cash = -1;
    std::function<void(test::SceneFixture&, int64_t)> taps = {};
    std::function<bool(test::SceneFixture&)> ready = {};
    /// What else this screen must show, looked at with the layout.
    std::function<void(test::SceneFixture&)> more = {};
};

MainMenuController& menu() {
    return *MainMenuController::instance;
}
VehicleSelectionController& garage(test::SceneFixture& game) {
    return *game.find(MainMenuScene::kGaragePanel)->getComponent<VehicleSelectionController>();
}
// The garage with its second bus, a locked one, on show: it has driven onto the turntable by
// kArrived.
constexpr int64_t kArrived = 190;
void toLockedBus(test::SceneFixture& game, int64_t n) {
    if (n == 12) menu().BtnAction("play");
    if (n == 14) garage(game).BtnActions("next");
}
void toLevels(test::SceneFixture& game, int64_t n) {
    if (n != 12) return;
    menu().BtnAction("play");
    garage(game).BtnActions("select");
}
// The bus on show has driven onto the turntable and stands on its middle.
void busOnTheTurntable(test::SceneFixture& game) {
    VehicleSelectionController& g = garage(game);
    SceneObject* bus = g.Trucks[static_cast<size_t>(g.busOnShow())].get();
    SceneObject* table = game.find("Turntable");
    ASSERT_TRUE(bus && table);
    const Vector3 at = bus->transform().position(), middle = table->transform().position();
    EXPECT_NEAR(at.x, middle.x, 0.05f);
    EXPECT_NEAR(at.z, middle.z, 0.05f);
}

// The level tiles stand in evenly spaced columns, the second row under the first.
void levelColumnsEven(test::SceneFixture& game) {
    auto centre = [&](int level) {
        SceneObject* o = game.find(std::string(MainMenuScene::kLevelButtonPrefix) + std::to_string(level));
        return o ? o->getComponent<Button>()->screenCenter() : Vector2{-1, -1};
    };
    const float step = centre(2).x - centre(1).x;
    EXPECT_GT(step, 0);
    for (int level = 2; level <= 5; ++level) {
        EXPECT_NEAR(centre(level).x - centre(level - 1).x, step, 1) << "level " << level;
        EXPECT_NEAR(centre(level + 5).x, centre(level).x, 1) << "level " << level + 5;
    }
}
bool tapToContinueShows(test::SceneFixture& game) {
    SceneObject* tap = game.find(MainMenuScene::kTapButton);
    return tap && tap->activeInHierarchy();
}

const MenuMoment kMoments[] = {
    {"start",
     SceneIndex::kStart,
     740,
     60,
     -1,
     {},
     [](test::SceneFixture& game) {
         SceneObject* tap = game.find(StartScene::kTapButton);
         return tap && tap->activeInHierarchy();
     }},
    {"main", SceneIndex::kMainMenu, 40, 38},
    {"settings", SceneIndex::kMainMenu, 40, 38, -1,
     [](test::SceneFixture&, int64_t n) {
         if (n == 12) menu().BtnAction("setting");
     }},
    {"settings-game", SceneIndex::kMainMenu, 40, 38, -1,
     [](test::SceneFixture& game, int64_t n) {
         if (n == 12) menu().BtnAction("setting");
         if (n == 14) game.find(SettingsPanelBuilder::kGameTab)->getComponent<Button>()->click();
     }},
    {"settings-keys", SceneIndex::kMainMenu, 40, 38, -1,
     [](test::SceneFixture& game, int64_t n) {
         if (n == 12) menu().BtnAction("setting");
         if (n == 14) game.find(SettingsPanelBuilder::kKeysTab)->getComponent<Button>()->click();
     }},
    // Waiting for a key: the cover takes every tap.
    {"settings-rebind", SceneIndex::kMainMenu, 40, 38, -1,
     [](test::SceneFixture& game, int64_t n) {
         if (n == 12) menu().BtnAction("setting");
         if (n == 14) game.find(SettingsPanelBuilder::kKeysTab)->getComponent<Button>()->click();
         if (n == 16) game.find("Key_Horn")->getComponent<Button>()->click();
     }},
    {"quit", SceneIndex::kMainMenu, 40, 38, -1,
     [](test::SceneFixture&, int64_t n) {
         if (n == 12) menu().BtnAction("exit");
     }},
    {"garage", SceneIndex::kMainMenu, 40, 38, -1,
     [](test::SceneFixture&, int64_t n) {
         if (n == 12) menu().BtnAction("play");
     }},
    {"garage-locked", SceneIndex::kMainMenu, kArrived + 2, kArrived, -1, toLockedBus, {}, busOnTheTurntable},
    {"garage-buy", SceneIndex::kMainMenu, kArrived + 12, kArrived + 10, 5000,
     [](test::SceneFixture& game, int64_t n) {
         toLockedBus(game, n);
         if (n == kArrived) garage(game).BtnActions("buy");
     }},
    {"garage-not-enough-cash", SceneIndex::kMainMenu, kArrived + 12, kArrived + 10, 0,
     [](test::SceneFixture& game, int64_t n) {
         toLockedBus(game, n);
         if (n == kArrived) garage(game).BtnActions("buy");
     }},
    // Four seconds into the celebration: the close-up camera and the confetti.
    {"garage-celebration", SceneIndex::kMainMenu, kArrived + 244, kArrived + 242, 5000,
     [](test::SceneFixture& game, int64_t n) {
         toLockedBus(game, n);
         if (n == kArrived) garage(game).BtnActions("buy");
         if (n == kArrived + 2) garage(game).BtnActions("yes");
     }},
    {"levels", SceneIndex::kMainMenu, 40, 38, -1, toLevels, {}, levelColumnsEven},
    {"loading", SceneIndex::kMainMenu, 60, 58, -1,
     [](test::SceneFixture& game, int64_t n) {
         toLevels(game, n);
         if (n == 20) LevelSelectionController::instance->SelectLevel(1);
     }},
    {"loading-ready", SceneIndex::kMainMenu, 270, 60, -1,
     [](test::SceneFixture& game, int64_t n) {
         toLevels(game, n);
         if (n == 20) LevelSelectionController::instance->SelectLevel(1);
     },
     tapToContinueShows},
};

struct MenuCase {
    ScreenCase screen;
    MenuMoment moment;
};

std::vector<MenuCase> allCases() {
    std::vector<MenuCase> cases;
    for (const ScreenCase& screen : kScreenShapes)
        for (const MenuMoment& moment : kMoments)
            cases.push_back({screen, moment});
    return cases;
}

class MenuLayout : public ::testing::TestWithParam<MenuCase> {};

// Every menu screen at every shape, with the ads' banners up: each control on screen, out of the
// inset, clear of the banners and of the other controls, and reached by a tap at its centre.
TEST_P(MenuLayout, EveryControlIsOnScreenClearAndReachable) {
    const MenuCase c = GetParam();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    test::SceneFixture game;
    MainMenuController::appOpenStarted = true;  // no cold-start app-open ad in the way
    AdsSdk& sdk = AdsSdk::ensure(game.engine);
    sdk.setDefaultSchedule(FillSchedule::fill(0.1));
    if (c.moment.cash >= 0) game.settings().setInt(SavedKeys::kTotalCash, c.moment.cash);
    game.settings().setInt(SavedKeys::kLevelCompleted, 3);
    // A phone's screens: every control there, the settings' vibration switch included.
    game.engine.app().setVibrator([](int) {});
    game.engine.loadScene(c.moment.scene);
    DesktopRunner runner;
    runner.width = c.screen.width;
    runner.height = c.screen.height;
    runner.safeArea = c.screen.insetPixels;
    runner.frames = c.moment.frames;
    runner.vsync = false;
    runner.fpsCap = 0;
    runner.fixedStep = 1.0 / 60;
    // Only the frames looked at are drawn: from checkAt on, or for a screen that waits on loading,
    // from the frame it is ready; the check comes two drawn frames later and ends the run.
    constexpr int64_t kNever = std::numeric_limits<int64_t>::max();
    runner.drawFrom = c.moment.ready ? kNever : std::max<int64_t>(0, c.moment.checkAt - 2);
    bool checked = false;
    runner.beforeFrame = [&](Engine& engine, int64_t n) {
        // Interstitials come and go on their own schedule; the screen under them is what is tried.
        if (sdk.fullScreenAd()) sdk.closeFullScreenAd();
        if (c.moment.taps) c.moment.taps(game, n);
        if (checked || n < c.moment.checkAt) return;
        if (runner.drawFrom == kNever) {
            if (c.moment.ready(game)) runner.drawFrom = n;
            return;
        }
        if (n < runner.drawFrom + 2 || (c.moment.ready && !c.moment.ready(game))) return;
        test::checkControls(engine, c.moment.name);
        if (c.moment.more) c.moment.more(game);
        checked = true;
        runner.frames = n + 1;
    };
    const int code = runner.run(game.engine);
    if (code == DesktopRunner::kNoVideo) GTEST_SKIP() << "no offscreen video on this machine";
    ASSERT_EQ(code, 0);
    EXPECT_TRUE(checked) << c.moment.name << " never came up";
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuLayout, ::testing::ValuesIn(allCases()), [](const auto& info) {
    return test::testName(std::string(info.param.moment.name) + "_" + info.param.screen.name);
});

}  // namespace
}  // namespace br
