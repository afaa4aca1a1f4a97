#include "gameplay/SavedKeys.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "platform/core/SettingsStore.h"

namespace br {
namespace {

std::string indexedKey(std::string_view prefix, int busIndex) {
    assert(busIndex >= 0 && "a bus index counts from 0");
    std::string key(prefix);
    key += std::to_string(busIndex);
    return key;
}

int clampLevel(int64_t level) {
    return static_cast<int>(std::clamp<int64_t>(level, kFirstLevel, kLastLevel));
}

}  // namespace

std::string busUnlockedKey(int busIndex) {
    return indexedKey(SavedKeys::kBusUnlockedPrefix, busIndex);
}

std::string totalVideosKey(int busIndex) {
    return indexedKey(SavedKeys::kTotalVideosPrefix, busIndex);
}

int32_t unlockAfterCompleting(SettingsStore& store, int completedLevel) {
    const int32_t unlocked = store.getInt(SavedKeys::kLevelCompleted, kLevelCompletedDefault);
    if (completedLevel != unlocked || unlocked < kFirstLevel || unlocked >= kLastLevel) return unlocked;
    store.setInt(SavedKeys::kLevelCompleted, unlocked + 1);
    return unlocked + 1;
}

int nextLevel(const SettingsStore& store, int playedLevel) {
    if (store.getInt(SavedKeys::kRewardedLevel, kRewardedLevelDefault) == 1)
        return clampLevel(store.getInt(SavedKeys::kLevelCompleted, kLevelCompletedDefault));
    // Past the last level (or on a level number that is out of range) the run starts again at level 1.
    if (playedLevel < kFirstLevel || playedLevel >= kLastLevel) return kFirstLevel;
    return playedLevel + 1;
}

int storeNextLevel(SettingsStore& store, int playedLevel) {
    const int level = nextLevel(store, playedLevel);
    if (store.getInt(SavedKeys::kRewardedLevel, kRewardedLevelDefault) == 1)
        store.setInt(SavedKeys::kRewardedLevel, 0);
    store.setInt(SavedKeys::kLevelNo, level);
    return level;
}

int levelToPlay(const SettingsStore& store) {
    int32_t level = store.getInt(SavedKeys::kLevelNo, kLevelNoDefaultForGameplay);
    // A value no menu could have written plays the first level, as a fresh install does.
    return level >= kFirstLevel && level <= kLastLevel ? level : kFirstLevel;
}

int selectedBus(const SettingsStore& store, int busCount) {
    int32_t bus = store.getInt(SavedKeys::kSelectedBus, kSelectedBusDefault);
    // A bus the garage does not hold falls back to the free bus, which every player owns.
    return bus >= 0 && bus < busCount ? bus : kSelectedBusDefault;
}

int32_t cash(const SettingsStore& store) {
    return store.getInt(SavedKeys::kTotalCash, kStartingCash);
}

int32_t addCash(SettingsStore& store, int32_t delta) {
    const int64_t sum = static_cast<int64_t>(cash(store)) + delta;
    const auto balance = static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    store.setInt(SavedKeys::kTotalCash, balance);
    return balance;
}

}  // namespace br
