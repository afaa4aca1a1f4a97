/*
 * Pins the key names and the progress, bus and cash rules that sit on top of a settings store. The
 * rule functions read the stored value, fall back to a default when the key is missing and bring
 * bad values into range. Finishing a level calls two of them in turn: unlockAfterCompleting may
 * raise the frontier, then storeNextLevel picks the level to play from the frontier and the
 * rewarded marker. Stores here live in memory, so no test touches a disk or sees another's values.
 */
#include "gameplay/SavedKeys.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "platform/core/SettingsStore.h"

namespace br {
namespace {

// The names are the saved games' format: a renamed key silently loses every player's progress.
TEST(SavedKeys, NamesAreExact) {
    const std::pair<std::string_view, const char*> names[] = {
        {SavedKeys::kLevelNo, "LevelNo"},
        {SavedKeys::kSelectedBus, "SelectedBus"},
        {SavedKeys::kLevelCompleted, "LevelCompleted"},
        {SavedKeys::kRewardedLevel, "RewardedLevel"},
        {SavedKeys::kLockedId, "LockedID"},
        {SavedKeys::kTotalCash, "TotalCash"},
        {SavedKeys::kBusUnlockedPrefix, "BusUnlocked"},
        {SavedKeys::kTotalVideosPrefix, "Total_Videos"},
        {SavedKeys::kSound, "Sound"},
        {SavedKeys::kMusic, "Music"},
        {SavedKeys::kRated, "Rated"},
        {SavedKeys::kWatchVideo, "watch_video"},
    };
    for (const auto& [constant, name] : names)
        EXPECT_EQ(constant, name);
}

TEST(SavedKeys, BusKeysAppendThePlainDecimalIndex) {
    struct Case {
        int bus;
        const char* unlocked;
        const char* videos;
    };
    // Two-digit indices and INT_MAX show that the number is neither padded nor cut short.
    const Case cases[] = {
        {0, "BusUnlocked0", "Total_Videos0"},
        {5, "BusUnlocked5", "Total_Videos5"},
        {10, "BusUnlocked10", "Total_Videos10"},
        {12, "BusUnlocked12", "Total_Videos12"},
        {INT_MAX, "BusUnlocked2147483647", "Total_Videos2147483647"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(busUnlockedKey(c.bus), c.unlocked);
        EXPECT_EQ(totalVideosKey(c.bus), c.videos);
    }
}

TEST(SavedKeys, FreshInstallPlaysLevelOneWithSoundAndMusicOn) {
    SettingsStore store = SettingsStore::memoryOnly();
    EXPECT_EQ(levelToPlay(store), 1);
    // The default for others is 0, which is no playable level, while levelToPlay turns the same
    // missing key into 1. The two must not be swapped.
    EXPECT_EQ(store.getInt(SavedKeys::kLevelNo, kLevelNoDefaultForOthers), 0);
    EXPECT_EQ(store.getInt(SavedKeys::kLevelCompleted, kLevelCompletedDefault), 1);
    EXPECT_EQ(store.getInt(SavedKeys::kSound, kSoundDefault), 1);
    EXPECT_EQ(store.getInt(SavedKeys::kMusic, kMusicDefault), 1);
    EXPECT_EQ(store.getInt(busUnlockedKey(0), kBusUnlockedDefault), 0);
    EXPECT_EQ(selectedBus(store, 8), 0);
    EXPECT_EQ(cash(store), 200);
}

// An empty value leaves the key missing, which is not the same as storing 0: the function under
// test then has to use its own default.
void storeIfSet(SettingsStore& store, std::string_view key, std::optional<int32_t> value) {
    if (value) store.setInt(key, *value);
}

// Passed as the fallback to getInt, so reading it back means the key was never written. This holds
// as long as no case using it stores INT32_MIN itself.
constexpr int32_t kAbsent = INT32_MIN;

TEST(SavedKeys, CompletingTheFrontierLevelUnlocksTheNext) {
    struct Case {
        const char* name;
        std::optional<int32_t> levelCompleted;
        int completed;
        int32_t expected;  // stored "LevelCompleted" afterwards, kAbsent when still absent
    };
    // Only completing the frontier level itself moves the frontier: 3 with 3 completed gives 4,
    // while 2 or 7 completed leaves 3. At 10 it stays put. In the last row the missing key counts
    // as 1, so completing 2 changes nothing and writes nothing.
    const Case cases[] = {
        {"first level on a fresh install", std::nullopt, 1, 2},
        {"frontier level", 3, 3, 4},
        {"level 9 opens the last", 9, 9, 10},
        {"earlier level", 3, 2, 3},
        {"video-unlocked level beyond the frontier", 3, 7, 3},
        {"last level", 10, 10, 10},
        {"fresh install, level beyond the frontier", std::nullopt, 2, kAbsent},
    };
    for (const Case& c : cases) {
        SettingsStore store = SettingsStore::memoryOnly();
        storeIfSet(store, SavedKeys::kLevelCompleted, c.levelCompleted);
        const int32_t result = unlockAfterCompleting(store, c.completed);
        EXPECT_EQ(store.getInt(SavedKeys::kLevelCompleted, kAbsent), c.expected) << c.name;
        // The function returns the frontier in force, so a key that is still absent is reported as
        // the default.
        EXPECT_EQ(result, c.expected == kAbsent ? kLevelCompletedDefault : c.expected) << c.name;
    }
}

TEST(SavedKeys, NextStoresTheFollowingLevelOrTheFrontierAfterAVideoLevel) {
    struct Case {
        const char* name;
        int played;
        std::optional<int32_t> levelCompleted;
        std::optional<int32_t> rewardedLevel;
        int32_t expectedLevelNo;
        int32_t expectedRewarded;  // kAbsent when still absent
    };
    // With the marker at 1 the played level is ignored and the frontier is returned: played 7,
    // frontier 3 gives 3. With the marker at 0 or missing it is played plus one, so 5 gives 6 even
    // though the frontier is 3. A played level outside 1 to 10 leads to 1, but a frontier of 99 is
    // clamped to 10.
    const Case cases[] = {
        {"ordinary level", 3, 4, std::nullopt, 4, kAbsent},
        {"after the last level", 10, 10, std::nullopt, 1, kAbsent},
        {"video-unlocked level", 7, 3, 1, 3, 0},
        {"video level on a fresh install", 5, std::nullopt, 1, 1, 0},
        {"marker cleared by the main menu", 5, 3, 0, 6, 0},
        {"level number out of range", 42, 3, std::nullopt, 1, kAbsent},
        {"level number below range", -3, 3, std::nullopt, 1, kAbsent},
        {"frontier out of range", 4, 99, 1, 10, 0},
    };
    for (const Case& c : cases) {
        SettingsStore store = SettingsStore::memoryOnly();
        storeIfSet(store, SavedKeys::kLevelCompleted, c.levelCompleted);
        storeIfSet(store, SavedKeys::kRewardedLevel, c.rewardedLevel);
        // Asked before storeNextLevel, which resets the marker to 0. Both must agree, which also
        // shows that nextLevel leaves the marker alone: had it cleared it, the video row would
        // store 8 instead of 3.
        EXPECT_EQ(nextLevel(store, c.played), c.expectedLevelNo) << c.name;
        EXPECT_EQ(storeNextLevel(store, c.played), c.expectedLevelNo) << c.name;
        EXPECT_EQ(store.getInt(SavedKeys::kLevelNo), c.expectedLevelNo) << c.name;
        EXPECT_EQ(store.getInt(SavedKeys::kRewardedLevel, kAbsent), c.expectedRewarded) << c.name;
        // "next" never moves the frontier.
        EXPECT_EQ(store.getInt(SavedKeys::kLevelCompleted, kAbsent), c.levelCompleted.value_or(kAbsent))
            << c.name;
    }
}

TEST(SavedKeys, ProgressRulesTogether) {
    // Level 10 completed: the frontier stays at 10 and "next" goes round to level 1.
    SettingsStore store = SettingsStore::memoryOnly();
    store.setInt(SavedKeys::kLevelCompleted, 10);
    unlockAfterCompleting(store, 10);
    storeNextLevel(store, 10);
    EXPECT_EQ(store.getInt(SavedKeys::kLevelCompleted), 10);
    EXPECT_EQ(store.getInt(SavedKeys::kLevelNo), 1);

    // Level 7 opened by a video with the frontier at 3: nothing unlocks, "next" returns to level 3,
    // and the marker is used up so the following "next" moves on normally.
    store.setInt(SavedKeys::kLevelCompleted, 3);
    store.setInt(SavedKeys::kRewardedLevel, 1);
    unlockAfterCompleting(store, 7);
    EXPECT_EQ(storeNextLevel(store, 7), 3);
    EXPECT_EQ(store.getInt(SavedKeys::kLevelCompleted), 3);
    // The fallback of -1 tells a marker reset to 0 from one that was removed.
    EXPECT_EQ(store.getInt(SavedKeys::kRewardedLevel, -1), 0);
    // The marker is now 0 and the frontier 3, so completing 3 raises the frontier to 4 and the
    // ordinary rule gives 3 + 1 = 4.
    unlockAfterCompleting(store, 3);
    EXPECT_EQ(storeNextLevel(store, 3), 4);
    EXPECT_EQ(store.getInt(SavedKeys::kLevelCompleted), 4);
}

TEST(SavedKeys, StoredIndicesAreBroughtIntoRange) {
    struct LevelCase {
        std::optional<int32_t> stored;
        int expected;
    };
    // A bad level number restarts at 1 and is not clamped to the nearest level: 11 gives 1, not
    // 10.
    const LevelCase levels[] = {{std::nullopt, 1}, {1, 1},  {7, 7},        {10, 10}, {0, 1},
                                {-5, 1},           {11, 1}, {INT32_MAX, 1}};
    for (const LevelCase& c : levels) {
        SettingsStore store = SettingsStore::memoryOnly();
        storeIfSet(store, SavedKeys::kLevelNo, c.stored);
        EXPECT_EQ(levelToPlay(store), c.expected) << c.stored.value_or(-999);
    }

    struct BusCase {
        std::optional<int32_t> stored;
        int busCount;
        int expected;
    };
    // Valid indices run from 0 to busCount - 1, so 5 of 6 is kept and 6 of 6 falls back to 0. With
    // no buses at all the answer is still 0, so a caller must check the count before using it as
    // an index.
    const BusCase buses[] = {{std::nullopt, 6, 0}, {3, 6, 3},         {5, 6, 5}, {6, 6, 0},
                             {-1, 6, 0},           {INT32_MAX, 6, 0}, {2, 0, 0}};
    for (const BusCase& c : buses) {
        SettingsStore store = SettingsStore::memoryOnly();
        storeIfSet(store, SavedKeys::kSelectedBus, c.stored);
        EXPECT_EQ(selectedBus(store, c.busCount), c.expected)
            << c.stored.value_or(-999) << " of " << c.busCount;
    }
}

TEST(SavedKeys, CashStartsAt200AndSaturates) {
    struct Case {
        std::optional<int32_t> stored;
        int32_t delta;
        int32_t expected;
    };
    // A missing key counts as 200, so adding 500 gives 700. The last two rows would pass the
    // int32_t limits, by 1400 above and by 5 below, and must stop at the limit, since wrapping
    // round would turn a fortune into a debt.
    const Case cases[] = {
        {std::nullopt, 500, 700},           {std::nullopt, -200, 0},         {1000, -750, 250},
        {INT32_MAX - 100, 1500, INT32_MAX}, {INT32_MIN + 5, -10, INT32_MIN},
    };
    for (const Case& c : cases) {
        SettingsStore store = SettingsStore::memoryOnly();
        storeIfSet(store, SavedKeys::kTotalCash, c.stored);
        // The returned total and the one read back afterwards must match, so a result that was
        // clamped but not stored would fail here.
        EXPECT_EQ(addCash(store, c.delta), c.expected);
        EXPECT_EQ(cash(store), c.expected);
    }
}

}  // namespace
}  // namespace br
