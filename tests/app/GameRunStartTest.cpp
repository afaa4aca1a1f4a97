#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "ads/InitializePlaymakerAds.h"
#include "app/CommandLine.h"
#include "app/GameRun.h"
#include "content/SceneCatalog.h"
#include "gameplay/GameManager.h"
#include "gameplay/SavedKeys.h"
#include "menus/LoadingSecne.h"
#include "menus/MainMenuController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SettingsStore.h"
#include "support/Advance.h"
#include "support/ShippedContent.h"

namespace br {
namespace {

// A run is a cold start whatever an earlier run in the process left: the main menu shows the
// app-open ad once, no ad is marked as just asked for, the splash units come first.
TEST(GameRunStart, ARunStartsWithTheProcessWideFlagsAsAtAppStart) {
    MainMenuController::appOpenStarted = true;
    LoadingSecne::adclick = true;
    InitializePlaymakerAds::splashInterAD = false;
    InitializePlaymakerAds::shared.bannerIdHighZum = "left over";
    const auto dir = std::filesystem::temp_directory_path() / ("busride-cold-" + std::to_string(::getpid()));
    {
        LogCapture quiet;
        CommandLine options;
        options.headless = true;
        options.frames = 1;
        GameRun run(options, test::shippedContent(), dir);
        EXPECT_FALSE(MainMenuController::appOpenStarted);
        EXPECT_FALSE(LoadingSecne::adclick);
        EXPECT_TRUE(InitializePlaymakerAds::splashInterAD);
        EXPECT_EQ(InitializePlaymakerAds::shared.bannerIdHighZum, "");
    }
    std::filesystem::remove_all(dir);
}

// Where a run begins: a plain start at the splash and the menus, `--level` / `--bus` straight in
// the level, with the choice written to the save as the menus would.
TEST(GameRunStart, APlainStartOpensTheStartSceneAndLevelOrBusJumpIntoTheLevel) {
    struct Case {
        const char* name;
        std::optional<int> level, bus;
        const char* scene;
        int levelNo, selectedBus;  // -1: not in the save
    };
    const Case cases[] = {
        {"plain", std::nullopt, std::nullopt, SceneName::kStart, -1, -1},
        {"level", 3, std::nullopt, SceneName::kGamePlay, 3, -1},
        {"bus", std::nullopt, 1, SceneName::kGamePlay, -1, 1},
        {"both", 2, 2, SceneName::kGamePlay, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = std::filesystem::temp_directory_path() /
                         ("busride-start-" + std::string(c.name) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        {
            CommandLine options;
            options.frames = 10;  // a run with its own end, in a window or not
            options.level = c.level;
            options.bus = c.bus;
            LogCapture quiet;
            GameRun run(options, test::shippedContent(), dir);
            test::advanceFrames(run.engine(), 3);
            EXPECT_EQ(run.engine().activeScene().name(), c.scene);
            EXPECT_EQ(run.engine().settings().getInt(SavedKeys::kLevelNo, -1), c.levelNo);
            EXPECT_EQ(run.engine().settings().getInt(SavedKeys::kSelectedBus, -1), c.selectedBus);
            if (c.level) {
                ASSERT_TRUE(GameManager::instance);
                EXPECT_EQ(GameManager::instance->levelNo, *c.level);
            }
        }
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
}  // namespace br
