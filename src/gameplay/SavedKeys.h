#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gameplay/LevelRules.h"

namespace br {

class SettingsStore;

/// Names of every settings-store key the game uses (exact, case-sensitive).
struct SavedKeys {
    /// Level to play, 1 to 10.
    static constexpr std::string_view kLevelNo = "LevelNo";
    /// Index of the chosen bus, from 0.
    static constexpr std::string_view kSelectedBus = "SelectedBus";
    /// Highest unlocked level, 1 to 10; levels 1 up to it are open.
    static constexpr std::string_view kLevelCompleted = "LevelCompleted";
    /// 1 while the level being played was opened by a reward video, else 0.
    static constexpr std::string_view kRewardedLevel = "RewardedLevel";
    /// Lock index (level minus 1) of the locked level whose unlock video was asked for.
    static constexpr std::string_view kLockedId = "LockedID";
    /// The player's cash.
    static constexpr std::string_view kTotalCash = "TotalCash";
    /// Prefix of "1 when bus N is unlocked"; see busUnlockedKey().
    static constexpr std::string_view kBusUnlockedPrefix = "BusUnlocked";
    /// Prefix of "reward videos watched towards bus N"; see totalVideosKey().
    static constexpr std::string_view kTotalVideosPrefix = "Total_Videos";
    /// 1 = sound effects on, 0 = off.
    static constexpr std::string_view kSound = "Sound";
    /// 1 = music on, 0 = off.
    static constexpr std::string_view kMusic = "Music";
    /// 1 = the phone vibrates on a crash, a failed level and the horn; 0 = never.
    static constexpr std::string_view kVibration = "Vibration";
    /// Graphics quality: 0 low, 1 medium, 2 high (see GraphicsOptions).
    static constexpr std::string_view kGraphics = "Graphics";
    /// Steering sensitivity in percent of the normal rate, 50 to 150.
    static constexpr std::string_view kSteering = "Steering";
    /// Chase-camera distance in percent of the normal framing, 80 to 130.
    static constexpr std::string_view kCameraDistance = "CameraDistance";
    /// Sound-effect and music volumes in percent, 0 to 100; "Sound" and "Music" stay the on/off switches.
    static constexpr std::string_view kSoundVolume = "SoundVolume";
    static constexpr std::string_view kMusicVolume = "MusicVolume";
    // The keyboard's rebindable keys are kept as "Key_<action>" (see KeyMap in platform/core).
    /// The steering scheme play starts in: kControlSchemeButtons or kControlSchemeWheel.
    static constexpr std::string_view kControlScheme = "ControlScheme";
    /// 1 once the player chose to rate the game.
    static constexpr std::string_view kRated = "Rated";
    /// Kind of unlock video last asked for (kWatchVideoForLevel or kWatchVideoForBus); never read.
    static constexpr std::string_view kWatchVideo = "watch_video";
};

/// "LevelNo" while absent, for the gameplay controller and the animal-truck controller.
inline constexpr int32_t kLevelNoDefaultForGameplay = 1;
/// "LevelNo" while absent, for the control-scheme switcher, the camera button and the on-foot orbit camera.
inline constexpr int32_t kLevelNoDefaultForOthers = 0;
/// "SelectedBus" while absent.
inline constexpr int32_t kSelectedBusDefault = 0;
/// "LevelCompleted" while absent: only level 1 is open.
inline constexpr int32_t kLevelCompletedDefault = 1;
/// "RewardedLevel" while absent.
inline constexpr int32_t kRewardedLevelDefault = 0;
/// "LockedID" while absent.
inline constexpr int32_t kLockedIdDefault = 0;
/// "TotalCash" while absent, for every reader: the starting cash.
inline constexpr int32_t kStartingCash = 200;
/// "BusUnlocked<N>" while absent: locked.
inline constexpr int32_t kBusUnlockedDefault = 0;
/// "Total_Videos<N>" while absent.
inline constexpr int32_t kTotalVideosDefault = 0;
/// "Sound" while absent: on.
inline constexpr int32_t kSoundDefault = 1;
/// "Music" while absent: on.
inline constexpr int32_t kMusicDefault = 1;
/// "Vibration" while absent: on.
inline constexpr int32_t kVibrationDefault = 1;
/// "Graphics" while absent: medium.
inline constexpr int32_t kGraphicsDefault = 1;
/// "Steering", "CameraDistance", "SoundVolume" and "MusicVolume" while absent: 100 percent.
inline constexpr int32_t kSteeringDefault = 100;
inline constexpr int32_t kCameraDistanceDefault = 100;
inline constexpr int32_t kSoundVolumeDefault = 100;
inline constexpr int32_t kMusicVolumeDefault = 100;
/// "ControlScheme" values, and the scheme while absent: the steering buttons.
inline constexpr int32_t kControlSchemeButtons = 0;
inline constexpr int32_t kControlSchemeWheel = 1;
inline constexpr int32_t kControlSchemeDefault = kControlSchemeButtons;
/// "Rated" while absent: not rated.
inline constexpr int32_t kRatedDefault = 0;
/// "watch_video" values: the unlock video was for a locked level / a locked bus.
inline constexpr int32_t kWatchVideoForLevel = 2;
inline constexpr int32_t kWatchVideoForBus = 3;

/// "BusUnlocked" directly followed by the bus index in decimal ("BusUnlocked12"); index from 0.
std::string busUnlockedKey(int busIndex);
/// "Total_Videos" directly followed by the bus index in decimal ("Total_Videos12"); index from 0.
std::string totalVideosKey(int busIndex);

/// Applies the unlock rule after level `completedLevel` was completed: when it equals "LevelCompleted"
/// (absent = 1) and is at most 9, "LevelCompleted" becomes one more. Returns "LevelCompleted" afterwards.
int32_t unlockAfterCompleting(SettingsStore& store, int completedLevel);

/// The level the "next" action goes to after `playedLevel`: the following one (1 after the last), or
/// "LevelCompleted" when "RewardedLevel" is 1. Always a valid level. Reads only.
int nextLevel(const SettingsStore& store, int playedLevel);

/// The "next" action's saving: stores nextLevel() under "LevelNo" and clears "RewardedLevel" when it
/// was used. Returns the stored level.
int storeNextLevel(SettingsStore& store, int playedLevel);

/// "LevelNo" for the gameplay scene (absent = 1); a value outside 1..10 (a hand-edited file) gives 1,
/// so the level minus 1 always indexes the ten-entry level tables.
int levelToPlay(const SettingsStore& store);

/// "SelectedBus" (absent = 0); a bus outside 0..busCount-1 gives the free bus 0, so it always
/// indexes a bus table.
int selectedBus(const SettingsStore& store, int busCount);

/// The player's cash, "TotalCash" with the starting cash while absent.
int32_t cash(const SettingsStore& store);

/// Adds `delta` (negative for a purchase) to the cash, saturating at the 32-bit range instead of
/// wrapping. Returns the new balance.
int32_t addCash(SettingsStore& store, int32_t delta);

}  // namespace br
