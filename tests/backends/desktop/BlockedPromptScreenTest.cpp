#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "backends/desktop/DesktopRunner.h"
#include "content/GamePlayScene.h"
#include "content/SceneCatalog.h"
#include "driving/BlockedHelp.h"
#include "driving/StartAtTheWheel.h"
#include "gameplay/GameManager.h"
#include "gameplay/SavedKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/ui/UiElement.h"
#include "support/OffscreenRun.h"
#include "support/SceneFixture.h"

using namespace br;

namespace {

// The stuck prompt as drawn over the driving HUD: on screen, and clear of every driving button,
// since the player's thumbs are on R or GO while it shows.
TEST(BlockedPromptScreen, ShowsOverTheRoadClearOfTheDrivingButtons) {
    test::SceneFixture game;
    game.settings().setInt(SavedKeys::kLevelNo, 1);
    game.engine.loadScene(SceneName::kGamePlay);
    DesktopRunner runner;
    test::setUpOffscreen(runner, 30);
    runner.fixedStep = 1.0 / 60;
    runner.screenshot = std::filesystem::current_path() / "desktop-screenshots" / "blocked-prompt.png";
    bool checked = false;
    runner.beforeFrame = [&](Engine& engine, int64_t n) {
        GameManager* gm = GameManager::instance.get();
        if (!gm) return;
        if (n == 3) gm->ObjectiveOkBtnClick();
        if (n == 4) engine.createObject("StartAtTheWheel").addComponent<StartAtTheWheel>();
        BlockedHelp* help = BlockedHelp::instance.get();
        if (n == 20 && help) {
            // Shown as if the bus had stood against a wall; BlockedHelp would take it down, so it rests.
            help->setEnabled(false);
            help->prompt->setActive(true);
        }
        if (n != 28 || !help) return;
        const UiElement* panel = help->prompt->getComponent<UiElement>();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(help->prompt->activeInHierarchy());
        const ScreenRect p = panel->laidOutRect();
        for (const char* name : {GamePlayScene::kRaceButton, GamePlayScene::kLeftButton,
                                 GamePlayScene::kRightButton, "BrakeBtn", "ReverseBtn"}) {
            SceneObject* o = engine.find(name);
            ASSERT_NE(o, nullptr) << name;
            EXPECT_FALSE(p.overlaps(o->getComponent<UiElement>()->laidOutRect())) << name;
        }
        checked = true;
    };
    const int code = runner.run(game.engine);
    if (code == DesktopRunner::kNoVideo) GTEST_SKIP() << "no offscreen video on this machine";
    ASSERT_EQ(code, 0);
    EXPECT_TRUE(checked);
}

}  // namespace
