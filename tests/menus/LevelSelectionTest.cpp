#include <gtest/gtest.h>

#include "content/MainMenuScene.h"
#include "gameplay/LevelRules.h"
#include "menus/MenuWorld.h"

namespace br {
namespace {

using test::MenuWorld;
using test::shots;

struct LevelSelection : ::testing::Test {
    MenuWorld world{FillSchedule::noFill(0.1)};
    int levels = static_cast<int>(test::shippedContent().levels.size());

    LevelSelectionController& open() {
        world.openMainMenu();
        world.menu().BtnAction("play");
        world.garage().BtnActions("select");
        world.advanceFrames(2);
        return world.levels();
    }
    std::vector<bool> locks() {
        std::vector<bool> on;
        for (auto& lock : world.levels().LevelsLock)
            on.push_back(lock->activeSelf());
        return on;
    }
    static std::vector<bool> lockedFrom(int firstLocked, int count) {
        std::vector<bool> on(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            on[static_cast<size_t>(i)] = i + 1 >= firstLocked;
        return on;
    }
};

// The first "LevelCompleted" levels are open; a value a hand-edited save pushed past the last level
// opens them all and nothing more, and one below 1 still leaves level 1 open.
TEST_F(LevelSelection, LocksFollowTheStoredProgress) {
    const std::pair<std::optional<int>, int> cases[] = {
        {std::nullopt, 2}, {1, 2}, {3, 4}, {10, 11}, {25, 11}, {0, 2}, {-4, 2},
    };
    for (auto [completed, firstLocked] : cases) {
        SCOPED_TRACE(completed.value_or(-99));
        MenuWorld run(FillSchedule::noFill(0.1));
        if (completed) run.settings().setInt(SavedKeys::kLevelCompleted, *completed);
        run.openMainMenu();
        run.menu().BtnAction("play");
        run.garage().BtnActions("select");
        std::vector<bool> on;
        for (auto& lock : run.levels().LevelsLock)
            on.push_back(lock->activeSelf());
        EXPECT_EQ(on, lockedFrom(firstLocked, levels));
    }
}

TEST_F(LevelSelection, AFreshSaveOpensLevelOneAndPointsAtItForThreeSeconds) {
    open();
    EXPECT_EQ(locks(), lockedFrom(2, levels));
    EXPECT_TRUE(world.on("HandAnim"));
    world.advance(2.9);
    EXPECT_TRUE(world.on("HandAnim"));
    world.advance(0.15);
    EXPECT_FALSE(world.on("HandAnim"));
    // A locked level's button lies under its lock: the tap goes to the lock.
    EXPECT_FALSE(world.tap("Level2"));
    EXPECT_EQ(world.settings().getInt(SavedKeys::kLevelNo, -1), -1);
}

// A tap on a locked level says it is locked and how to open it, and chooses nothing.
TEST_F(LevelSelection, TappingALockedLevelSaysHowToOpenIt) {
    world.settings().setInt(SavedKeys::kLevelCompleted, 3);
    open();
    ASSERT_TRUE(world.tap(std::string(MainMenuScene::kLockPrefix) + "5"));
    const Toast& toast = world.ui().toast();
    EXPECT_TRUE(toast.visible());
    EXPECT_EQ(toast.text(), "LEVEL 5 IS LOCKED: FINISH LEVEL 4 OR WATCH AN AD");
    EXPECT_EQ(world.settings().getInt(SavedKeys::kLevelNo, -1), -1);
    EXPECT_FALSE(world.on(MainMenuScene::kLoadingScreen));
    // The lock's own video button still takes its taps.
    EXPECT_TRUE(world.tap(std::string(MainMenuScene::kLockVideoPrefix) + "5"));
    EXPECT_EQ(world.settings().getInt(SavedKeys::kLockedId, -1), 4);
}

// Every tile says what its level holds: the truck icon exactly on the animal-truck levels and the
// weather icon exactly on levels with weather zones or the sandstorm, locked or not.
TEST_F(LevelSelection, TilesShowTruckAndWeatherIconsForTheirLevels) {
    world.settings().setInt(SavedKeys::kLevelCompleted, 3);
    open();
    for (int n = 1; n <= levels; ++n) {
        SCOPED_TRACE(n);
        const LevelData& level = test::shippedContent().levels[static_cast<size_t>(n - 1)];
        const bool weather = !level.weather.empty() || levelRules(n).sandstorm;
        SceneObject* tile = world.find("Tile" + std::to_string(n));
        ASSERT_TRUE(tile);
        SceneObject* truckIcon = tile->findDescendant(MainMenuScene::kTruckIcon);
        SceneObject* weatherIcon = tile->findDescendant(MainMenuScene::kWeatherIcon);
        EXPECT_EQ(truckIcon != nullptr && truckIcon->activeInHierarchy(), isTruckLevel(n));
        EXPECT_EQ(weatherIcon != nullptr && weatherIcon->activeInHierarchy(), weather);
    }
    EXPECT_TRUE(world.find("Tile4")->findDescendant(MainMenuScene::kTruckIcon)) << "level 4 is a truck level";
    EXPECT_TRUE(world.find("Tile6")->findDescendant(MainMenuScene::kWeatherIcon))
        << "level 6 has the sandstorm";
}

TEST_F(LevelSelection, ChoosingALevelStoresItClicksTwiceAndOpensTheLoadingScreenOverTheList) {
    world.settings().setInt(SavedKeys::kLevelCompleted, 3);
    open();
    AudioSource& effects = *world.menu().object().getComponents<AudioSource>()[1];
    world.advanceFrames(10);
    ASSERT_TRUE(world.tap("Level3"));
    EXPECT_EQ(world.settings().getInt(SavedKeys::kLevelNo, -1), 3);
    EXPECT_EQ(shots(effects, "click"), 2);
    EXPECT_TRUE(world.on(MainMenuScene::kLoadingScreen));
    EXPECT_TRUE(world.on(MainMenuScene::kLevelPanel));
}

TEST_F(LevelSelection, AVideoOpensOneLockedLevelForThisVisitOnly) {
    world.settings().setInt(SavedKeys::kLevelCompleted, 2);
    LevelSelectionController& levels = open();
    levels.LockLevel(4);
    EXPECT_EQ(world.settings().getInt(SavedKeys::kLockedId, -1), 4);
    EXPECT_EQ(world.settings().getInt(SavedKeys::kWatchVideo, -1), kWatchVideoForLevel);
    levels.LockedVideoComplete();
    std::vector<bool> expected = lockedFrom(3, this->levels);
    expected[4] = false;
    EXPECT_EQ(locks(), expected);
    EXPECT_EQ(world.settings().getInt(SavedKeys::kRewardedLevel, -1), 1);
    EXPECT_EQ(world.settings().getInt(SavedKeys::kLevelCompleted, -1), 2);

    // Still open after a trip back to the garage in the same visit ...
    world.menu().BtnAction("back");
    world.garage().BtnActions("select");
    EXPECT_EQ(locks(), expected);
    // ... and locked again once the menu has been left and comes back.
    world.loadGameplay();
    open();
    EXPECT_EQ(locks(), lockedFrom(3, this->levels));
    EXPECT_EQ(world.settings().getInt(SavedKeys::kRewardedLevel, -1), 0);
}

TEST_F(LevelSelection, ALockedIdOutsideTheListOpensNothing) {
    LevelSelectionController& levels = open();
    world.settings().setInt(SavedKeys::kLockedId, 40);
    levels.LockedVideoComplete();
    EXPECT_EQ(locks(), lockedFrom(2, this->levels));
}

TEST_F(LevelSelection, NoVideoReadyLeavesTheLevelLocked) {
    open();
    ASSERT_TRUE(world.tap("LockVideo5"));
    EXPECT_EQ(world.ui().toast().text(), "Network Error...");
    EXPECT_EQ(world.settings().getInt(SavedKeys::kLockedId, -1), 4);
    EXPECT_EQ(locks(), lockedFrom(2, levels));
    EXPECT_EQ(world.settings().getInt(SavedKeys::kRewardedLevel, -1), 0);
}

}  // namespace
}  // namespace br
