#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "backends/desktop/DesktopRunner.h"
#include "content/MainMenuScene.h"
#include "gameplay/GameManager.h"
#include "menus/MainMenuController.h"
#include "platform/ads/AdsSdk.h"
#include "platform/ads/FillSchedule.h"
#include "platform/ui/UiElement.h"
#include "support/SceneFixture.h"

namespace br {
namespace {

// Presses and releases the left mouse button at a control's centre through SDL's own event queue,
// as the window system delivers a click: the window maps it to the UI, the UI to the control.
void clickAt(const UiElement& control, int windowWidth, int windowHeight) {
    const Vector2 at = control.screenCenter();
    const int x = static_cast<int>(at.x / 1280.0f * static_cast<float>(windowWidth));
    const int y = static_cast<int>((720.0f - at.y) / 720.0f * static_cast<float>(windowHeight));
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
}

// Main menu -> garage -> level selection -> level 1, every step a real mouse click on the window.
TEST(MenuClickPath, MouseClicksOnTheWindowTakeThePlayerFromTheMenuIntoLevelOne) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    test::SceneFixture game;
    MainMenuController::appOpenStarted = true;
    AdsSdk::ensure(game.engine)
        .setDefaultSchedule(FillSchedule::noFill(0.1));  // nothing in front of the clicks
    game.engine.loadScene(SceneName::kMainMenu);

    // Each step: the control to click once it is on screen.
    const std::vector<std::string> steps = {"play", "select", "Level1", MainMenuScene::kTapButton};
    size_t next = 0;
    int64_t clickedAt = -100;
    std::vector<std::string> clicked;
    DesktopRunner runner;
    runner.frames = 900;
    runner.fixedStep = 1.0 / 60.0;
    // A small window draws fast on a software GPU; the canvas scales to it as on any screen.
    runner.width = 640;
    runner.height = 360;
    runner.vsync = false;
    runner.fpsCap = 0;
    runner.beforeFrame = [&](Engine& engine, int64_t frame) {
        if (engine.activeScene().name() == SceneName::kGamePlay) {
            engine.app().quit();
            return;
        }
        // A click lands, then the screen it opens gets a few frames before the next one.
        if (next >= steps.size() || frame < clickedAt + 20) return;
        SceneObject* target = game.find(steps[next]);
        if (!target || !target->activeInHierarchy()) return;
        clickAt(*target->getComponent<UiElement>(), runner.width, runner.height);
        clicked.push_back(steps[next]);
        clickedAt = frame;
        ++next;
    };
    const int code = runner.run(game.engine);
    if (code == DesktopRunner::kNoVideo) GTEST_SKIP() << "no offscreen video on this machine";
    ASSERT_EQ(code, 0);
    EXPECT_EQ(clicked, steps);
    ASSERT_EQ(game.engine.activeScene().name(), SceneName::kGamePlay);
    EXPECT_EQ(game.settings().getInt(SavedKeys::kLevelNo, -1), 1);
    EXPECT_EQ(game.settings().getInt(SavedKeys::kSelectedBus, -1), 0);
    ASSERT_TRUE(GameManager::instance);
    EXPECT_EQ(GameManager::instance->levelNo, 1);
}

}  // namespace
}  // namespace br
