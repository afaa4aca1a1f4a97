#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "driving/BusInput.h"
#include "platform/core/Component.h"
#include "platform/core/KeyMap.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

class Button;
class Engine;
class Slider;
class Toggle;
class UiText;

/// The settings panel, the same in the main menu and over paused play: pages of settings chosen
/// by tabs (SOUND, GAME, KEYS), each control showing what the settings store holds and writing it
/// back the moment it changes, and each change applied at once (graphics quality, volumes,
/// steering scheme, camera distance).
///
/// Stored values outside their range read as the nearest value inside it. On a phone the KEYS
/// tab is gone; the vibration row shows only where the device can vibrate.
///
/// Rebinding: a tap on an action of the KEYS page covers the panel and waits for a key. A letter
/// or a digit goes to the action (taken from another action, the two swap keys); Esc cancels; any
/// other key is refused and the wait goes on. The cover stays until the key is let go, so that
/// key's release cannot work a control of the panel.
class SettingsPanelController : public Component {
  public:
    /// Pages in tab order.
    enum Page { Sound = 0, Game = 1, Keys = 2 };
    static constexpr int kPageCount = 3;

    /// Slider ranges, percent.
    static constexpr int32_t kSteeringMin = BusInput::kSteeringMin, kSteeringMax = BusInput::kSteeringMax;
    static constexpr int32_t kCameraMin = 80, kCameraMax = 130;
    static constexpr int32_t kVolumeMin = 0, kVolumeMax = 100;

    // --- Scene references ---------------------------------------------------------------------
    std::array<Ref<SceneObject>, kPageCount> Pages;
    std::array<Ref<Button>, kPageCount> Tabs;
    Ref<Toggle> SoundToggle;
    Ref<Toggle> MusicToggle;
    Ref<Toggle> VibrationToggle;
    Ref<SceneObject> VibrationRow;
    Ref<Slider> SoundVolume;
    Ref<Slider> MusicVolume;
    Ref<Slider> Steering;
    Ref<Slider> CameraDistance;
    /// Labels that carry the slider's value ("STEERING 100%").
    Ref<UiText> SteeringLabel;
    Ref<UiText> CameraLabel;
    Ref<UiText> SoundVolumeLabel;
    Ref<UiText> MusicVolumeLabel;
    /// LOW, MEDIUM, HIGH.
    std::array<Ref<Button>, 3> QualityButtons;
    /// BUTTONS, WHEEL.
    std::array<Ref<Button>, 2> SchemeButtons;
    /// One per KeyMap action, in KeyMap's order; each caption shows the action and its key.
    std::array<Ref<Button>, KeyMap::kActionCount> KeyButtons;
    /// The cover shown while a key is awaited, and its line of text.
    Ref<SceneObject> ListenCover;
    Ref<UiText> ListenText;
    /// Whether the sound, music and vibration switches are this panel's to store (the main menu's
    /// own controller keeps them there).
    bool storesSwitches = true;

    // --- Operations -----------------------------------------------------------------------------
    void ShowPage(int page);
    int page() const { return m_page; }
    void SetQuality(int quality);
    void SetScheme(int scheme);
    void SteeringChanged(float percent);
    void CameraChanged(float percent);
    void SoundVolumeChanged(float percent);
    void MusicVolumeChanged(float percent);
    void SoundToggler();
    void MusicToggler();
    void VibrationToggler();
    /// Waits for the key to give `action` (an index into KeyMap::actions()).
    void Rebind(int action);
    /// The action a key is awaited for, if any.
    std::optional<KeyMap::Action> listening() const { return m_listening; }
    /// Sets every control from the store.
    void refresh();

    /// Applies what the store holds to the engine: graphics quality and the two master volumes.
    /// Runs at every scene start and after each change.
    static void applyStored(Engine& engine);

    /// The stored value of a percent setting, clamped to its range.
    static int32_t storedPercent(Engine& engine, std::string_view key, int32_t fallback, int32_t min,
                                 int32_t max);

    void onSwitchOn() override;
    void onFrame() override;

  private:
    void showSelection();
    void showKeys();
    void showValues();
    void finishListening();
    int m_page = Sound;
    std::optional<KeyMap::Action> m_listening;
    /// A key was taken (or Esc pressed): the cover goes once that key is let go.
    int m_releaseKey = 0;
};

}  // namespace br
