#pragma once

namespace br {

class Button;
class Scene;
class SceneObject;
class SettingsPanelController;
class Toggle;
class UiFactory;

/// Builds the settings panel both the main menu and the pause panel open: a modal card named
/// "SettingPanel" with its tabs, pages and BACK button, run by a SettingsPanelController, and the
/// object that puts the stored settings in force at the scene's start. The caller wires BACK and
/// the three switches to whoever owns them in its scene.
class SettingsPanelBuilder {
  public:
    struct Built {
        SceneObject& root;
        SettingsPanelController& controller;
        Toggle& sound;
        Toggle& music;
        Toggle& vibration;
        SceneObject& vibrationRow;
        Button& back;
    };
    /// Names of the parts tests and scripted runs look for.
    static constexpr const char* kPanel = "SettingPanel";
    static constexpr const char* kSoundTab = "SoundTab";
    static constexpr const char* kGameTab = "GameTab";
    static constexpr const char* kKeysTab = "KeysTab";
    static constexpr const char* kSoundVolume = "SoundVolume";
    static constexpr const char* kMusicVolume = "MusicVolume";
    static constexpr const char* kSteering = "SteeringSlider";
    static constexpr const char* kCameraDistance = "CameraSlider";
    /// Quality buttons "QualityLow", "QualityMedium", "QualityHigh"; scheme buttons.
    static constexpr const char* kQualityPrefix = "Quality";
    static constexpr const char* kSchemeButtons = "SchemeButtons";
    static constexpr const char* kSchemeWheel = "SchemeWheel";
    /// Action n's button on the KEYS page is "Key_<action name>".
    static constexpr const char* kKeyButtonPrefix = "Key_";
    static constexpr const char* kListenCover = "ListenCover";

    /// Builds the panel (switched off) under `canvas`, drawn at `drawOrder` and above.
    static Built build(Scene& scene, UiFactory& ui, SceneObject* canvas, int drawOrder);
};

}  // namespace br
