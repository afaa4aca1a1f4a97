#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

class Button;

/// The level selection: one button per level, a lock overlay over every level above the stored
/// "LevelCompleted", a locked level opened for this visit by a reward video, and the choice of a
/// level, which opens the loading screen.
class LevelSelectionController : public Component {
  public:
    /// Game seconds the pointing-hand hint shows.
    static constexpr double kHandSeconds = 3;
    /// Real seconds the message of a tapped locked level shows.
    static constexpr float kLockedToastSeconds = 3;

    /// The level buttons (each bound to SelectLevel with its level number); no operation reads it.
    std::vector<Ref<Button>> Levels;
    /// The lock overlays: element i covers the button of level i + 1.
    std::vector<Ref<SceneObject>> LevelsLock;
    /// Pointing-hand hint shown for the first kHandSeconds.
    Ref<SceneObject> HandAnim;

    static inline Ref<LevelSelectionController> instance;

    /// Stores the level under "LevelNo" and hands over to the main menu's "select".
    void SelectLevel(int level);
    /// Remembers which locked level (lock index, level minus 1) the player asked to open by video.
    void LockLevel(int ID);
    /// Opens the remembered level for this visit; marks "RewardedLevel".
    void LockedVideoComplete();
    void HandsAnimInvoke();

    /// The watch-video button of a locked level: LockLevel, then a reward video whose completed
    /// viewing runs LockedVideoComplete.
    void WatchLevelVideo(int ID);
    /// A tap on a locked level: says that it is locked and how to open it.
    void LockedLevelTapped(int level);
    /// What a tap on locked level `level` says.
    static std::string lockedMessage(int level);

    BR_METHODS(LevelSelectionController, HandsAnimInvoke)

    void onSwitchOn() override;
    void onFirstFrame() override;
};

}  // namespace br
