/*
 * Runs the level list: it opens the locks the stored progress allows, saves the chosen level and
 * offers a video for a locked one. WatchLevelVideo stores the lock index through LockLevel before
 * the video is requested, and LockedVideoComplete reads that index back from the settings store,
 * so the order matters. LockedLevelTapped only plays the click and shows a message.
 */
#include "menus/LevelSelectionController.h"

#include <algorithm>

#include "gameplay/SavedKeys.h"
#include "menus/MainMenuController.h"
#include "menus/RewardVideo.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/ui/UiSystem.h"

namespace br {
namespace {

// Where "Network Error..." shows: the free band below the second row of levels.
const Vector2 kToastPlace{0.5f, 0.07f};

void setActive(const Ref<SceneObject>& object, bool on) {
    if (object) object->setActive(on);
}

}  // namespace

void LevelSelectionController::onSwitchOn() {
    SettingsStore& store = engine().settings();
    // Locks above the stored progress keep the state the scene or an earlier visit left them in.
    // Level 1 is open whatever a damaged save holds, so the game can always be played.
    auto openLevels = [&store] {
        return std::max<int64_t>(kFirstLevel,
                                 store.getInt(SavedKeys::kLevelCompleted, kLevelCompletedDefault));
    };
    // Lock i belongs to level i + 1, so a stored progress of 3 clears locks 0, 1 and 2. The list
    // size ends the loop when the stored number is larger than the list.
    for (size_t i = 0; i < LevelsLock.size() && static_cast<int64_t>(i) < openLevels(); ++i)
        setActive(LevelsLock[i], false);
    setActive(HandAnim, true);
    invoke("HandsAnimInvoke", kHandSeconds);
}

void LevelSelectionController::onFirstFrame() {
    if (!instance) instance = this;
}

void LevelSelectionController::HandsAnimInvoke() {
    setActive(HandAnim, false);
}

void LevelSelectionController::SelectLevel(int level) {
    MainMenuController* menu = MainMenuController::instance.get();
    if (menu) menu->PlayClickSound();
    // Saved before the menu acts, so "select" runs with the chosen level already in the store.
    engine().settings().setInt(SavedKeys::kLevelNo, level);
    if (menu) menu->BtnAction("select");
}

void LevelSelectionController::LockLevel(int ID) {
    SettingsStore& store = engine().settings();
    store.setInt(SavedKeys::kLockedId, ID);
    store.setInt(SavedKeys::kWatchVideo, kWatchVideoForLevel);
}

void LevelSelectionController::LockedVideoComplete() {
    SettingsStore& store = engine().settings();
    const int id = store.getInt(SavedKeys::kLockedId, kLockedIdDefault);
    // The index comes from the settings store and may not fit this list; in that case no lock is
    // opened, though the reward is still recorded.
    if (id >= 0 && static_cast<size_t>(id) < LevelsLock.size())
        setActive(LevelsLock[static_cast<size_t>(id)], false);
    // This makes nextLevel() return to the player's own progress: after a video-opened level 7
    // with "LevelCompleted" at 3, the next level is 3, not 8. "LevelCompleted" itself is not
    // raised here.
    store.setInt(SavedKeys::kRewardedLevel, 1);
}

void LevelSelectionController::WatchLevelVideo(int ID) {
    LockLevel(ID);
    // The video can close after this screen is gone, so the callback holds a Ref and tests it
    // instead of using `this`.
    Ref<LevelSelectionController> self(this);
    showRewardVideoOrToast(engine(), kToastPlace, [self](bool completed, const std::string& advertiser) {
        Log::debug(rewardClosedLine(advertiser, completed));
        if (completed && self) self->LockedVideoComplete();
    });
}

}  // namespace br

namespace br {

std::string LevelSelectionController::lockedMessage(int level) {
    // Takes a level number counted from 1, unlike LockLevel, which takes the lock index: level 4
    // tells the player to finish level 3.
    return "LEVEL " + std::to_string(level) + " IS LOCKED: FINISH LEVEL " + std::to_string(level - 1) +
           " OR WATCH AN AD";
}

void LevelSelectionController::LockedLevelTapped(int level) {
    if (MainMenuController* menu = MainMenuController::instance.get()) menu->PlayClickSound();
    if (UiSystem* ui = UiSystem::of(engine()))
        ui->showToast(lockedMessage(level), kLockedToastSeconds,
                      ui->screenPoint(kToastPlace.x, kToastPlace.y));
}

}  // namespace br
