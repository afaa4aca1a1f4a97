#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "backends/desktop/DesktopRunner.h"
#include "content/MainMenuScene.h"
#include "content/SceneCatalog.h"
#include "gameplay/GameManager.h"
#include "menus/MainMenuController.h"
#include "platform/PlatformServices.h"
#include "platform/ads/AdsSdk.h"
#include "platform/ads/FillSchedule.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/ui/UiElement.h"
#include "support/OffscreenRun.h"
#include "support/SceneFixture.h"
#include "support/Video.h"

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

// The object at a path of names ("ExitPanel/yes"): each name is looked for below the one before,
// the first in the active scene.
SceneObject* findPath(Engine& engine, std::string_view path) {
    SceneObject* at = nullptr;
    for (size_t from = 0; from <= path.size();) {
        const size_t slash = std::min(path.find('/', from), path.size());
        const std::string_view name = path.substr(from, slash - from);
        if (!at) {
            const Scene& scene = engine.activeScene();
            for (size_t i = 0; i < scene.rootCount() && !at; ++i)
                at = scene.root(i).name() == name ? &scene.root(i) : scene.root(i).findDescendant(name);
        } else {
            at = at->findDescendant(name);
        }
        if (!at) return nullptr;
        from = slash + 1;
    }
    return at;
}

// Clicks each control of `steps` in turn with the mouse, once it is on screen, giving the screen
// it opens a few frames before the next click. The run ends when `done` holds or after `frames`.
struct ClickRun {
    std::vector<std::string> steps;
    std::vector<std::string> clicked;
    int64_t frames = 900;
    int64_t framesRun = 0;

    int run(Engine& engine, const std::function<bool(Engine&)>& done) {
        size_t next = 0;
        int64_t clickedAt = -100;
        DesktopRunner runner;
        test::setUpOffscreen(runner, frames);
        runner.fixedStep = 1.0 / 60.0;
        // A small window draws fast on a software GPU; the canvas scales to it as on any screen.
        runner.width = 640;
        runner.height = 360;
        runner.beforeFrame = [&](Engine& e, int64_t frame) {
            framesRun = frame + 1;
            if (done(e)) {
                e.app().quit();
                return;
            }
            if (next >= steps.size() || frame < clickedAt + 20) return;
            SceneObject* target = findPath(e, steps[next]);
            if (!target || !target->activeInHierarchy()) return;
            clickAt(*target->getComponent<UiElement>(), runner.width, runner.height);
            clicked.push_back(steps[next]);
            clickedAt = frame;
            ++next;
        };
        return runner.run(engine);
    }
};

void useOffscreenVideo() {}

// Main menu -> garage -> level selection -> level 1, every step a real mouse click on the window.
TEST(MenuClickPath, MouseClicksOnTheWindowTakeThePlayerFromTheMenuIntoLevelOne) {
    useOffscreenVideo();
    test::SceneFixture game;
    MainMenuController::appOpenStarted = true;
    AdsSdk::ensure(game.engine)
        .setDefaultSchedule(FillSchedule::noFill(0.1));  // nothing in front of the clicks
    game.engine.loadScene(SceneName::kMainMenu);

    ClickRun clicks;
    clicks.steps = {"play", "select", "Level1", MainMenuScene::kTapButton};
    const int code = clicks.run(
        game.engine, [](Engine& engine) { return engine.activeScene().name() == SceneName::kGamePlay; });
    BUSRIDE_NEEDS_VIDEO(code == DesktopRunner::kNoVideo);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(clicks.clicked, clicks.steps);
    ASSERT_EQ(game.engine.activeScene().name(), SceneName::kGamePlay);
    EXPECT_EQ(game.settings().getInt(SavedKeys::kLevelNo, -1), 1);
    EXPECT_EQ(game.settings().getInt(SavedKeys::kSelectedBus, -1), 0);
    ASSERT_TRUE(GameManager::instance);
    EXPECT_EQ(GameManager::instance->levelNo, 1);
}

// The quit confirmation's YES ends the desktop loop by itself, long before its frames run out,
// with the switch changed just before already in the save file.
TEST(MenuClickPath, ExitAndYesEndTheDesktopRunWithTheSaveOnDisk) {
    useOffscreenVideo();
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("busride-quit-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        EngineConfig config;
        config.settingsFile = dir / "settings.txt";
        Engine engine(config);
        PlatformServices services(engine);
        registerScenes(engine, test::shippedContent());
        MainMenuController::appOpenStarted = true;
        AdsSdk::ensure(engine).setDefaultSchedule(FillSchedule::noFill(0.1));
        engine.loadScene(SceneName::kMainMenu);

        ClickRun clicks;
        clicks.steps = {"setting", "SettingPanel/SoundToggle", "SettingPanel/back", "exit", "ExitPanel/yes"};
        clicks.frames = 3000;
        const int code = clicks.run(engine, [](Engine&) { return false; });
        BUSRIDE_NEEDS_VIDEO(code == DesktopRunner::kNoVideo);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(clicks.clicked, clicks.steps);
        EXPECT_TRUE(engine.app().quitRequested());
        EXPECT_LT(clicks.framesRun, 300) << "the run went on after YES";
        std::ifstream file(config.settingsFile);
        std::stringstream text;
        text << file.rdbuf();
        EXPECT_NE(text.str().find("Sound=0"), std::string::npos) << text.str();
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace br
