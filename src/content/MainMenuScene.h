#pragma once

namespace br {

class Scene;
struct GameContent;

/// The main menu scene: the main panel, settings, the quit confirmation, the garage with its 3D
/// showroom, the level selection and the loading screen into the gameplay scene.
class MainMenuScene {
  public:
    static void build(Scene& scene, const GameContent& content);

    /// Names of the objects tests and scripted runs look for.
    static constexpr const char* kController = "MainMenuController";
    static constexpr const char* kMainPanel = "MainMenuPanel";
    static constexpr const char* kSettingPanel = "SettingPanel";
    static constexpr const char* kExitPanel = "ExitPanel";
    static constexpr const char* kGaragePanel = "VehicleSelectionPanel";
    static constexpr const char* kShowroom = "VehicleSelection3D";
    static constexpr const char* kLevelPanel = "LevelSelectionPanel";
    static constexpr const char* kLoadingScreen = "LoadingScreen";
    static constexpr const char* kTapButton = "TapToContinue";
    static constexpr const char* kSoundToggle = "SoundToggle";
    static constexpr const char* kMusicToggle = "MusicToggle";
    /// The settings row of the vibration switch (shown where the device can vibrate).
    static constexpr const char* kVibrationRow = "VibrationRow";
    static constexpr const char* kVibrationToggle = "VibrationToggle";
    static constexpr const char* kRateButton = "RateUs";
    static constexpr const char* kMoreButton = "MoreApp";
    /// The cash video button of the garage, and the unlock-video button of the bus on show.
    static constexpr const char* kCashVideoButton = "WatchVideo";
    static constexpr const char* kUnlockVideoButton = "WatchVideoVehicle";
    /// Level button n is "Level<n>", its lock "Lock<n>", the lock's video button "LockVideo<n>".
    static constexpr const char* kLevelButtonPrefix = "Level";
    static constexpr const char* kLockPrefix = "Lock";
    static constexpr const char* kLockVideoPrefix = "LockVideo";
    /// The icons of a level tile: an animal-truck level, a level with weather on its way.
    static constexpr const char* kTruckIcon = "TruckIcon";
    static constexpr const char* kWeatherIcon = "WeatherIcon";
};

}  // namespace br
