/*
 * Carries settings between the store, the panel's controls and the running game. Opening the panel
 * fills the controls from the store without firing their change callbacks. A change goes the other
 * way: the handler writes a limited value to the store first, and what runs next, such as
 * applyStored or showSelection, reads it back from there. Key rebinding spans several frames:
 * Rebind starts the wait, onFrame polls the keyboard, and m_releaseKey keeps the cover up until
 * the taken key is released.
 */
#include "menus/SettingsPanelController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "driving/CameraController.h"
#include "driving/GameControl.h"
#include "gameplay/Haptics.h"
#include "gameplay/SavedKeys.h"
#include "platform/audio/AudioMix.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/InputState.h"
#include "platform/core/SettingsStore.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiText.h"

namespace br {

namespace {

// The chosen tab or option, and the others (the menus' green and grey).
constexpr Color kOn{46 / 255.0f, 176 / 255.0f, 86 / 255.0f, 1};
constexpr Color kOff{84 / 255.0f, 96 / 255.0f, 116 / 255.0f, 1};

// The clamp keeps the value a valid index of QualityButtons and a valid cast to Quality: a stored
// 7 reads as 2, a stored -1 as 0.
int32_t storedQuality(Engine& engine) {
    const int32_t q = engine.settings().getInt(SavedKeys::kGraphics, kGraphicsDefault);
    return std::clamp<int32_t>(q, 0, 2);
}

// Only the exact wheel value selects the wheel; any other stored number reads as buttons.
int32_t storedScheme(Engine& engine) {
    const int32_t s = engine.settings().getInt(SavedKeys::kControlScheme, kControlSchemeDefault);
    return s == kControlSchemeWheel ? kControlSchemeWheel : kControlSchemeButtons;
}

// Rounds to the nearest whole percent, halves away from zero, so 99.5 becomes 100 where a plain
// cast would give 99.
int32_t percent(float value) {
    return static_cast<int32_t>(std::lround(value));
}

std::string withPercent(std::string_view label, int32_t value) {
    return std::string(label) + " " + std::to_string(value) + "%";
}

// Compares with the object's own flag first, so repeated refreshes do not switch an object that is
// already in the wanted state.
void setActive(const Ref<SceneObject>& object, bool on) {
    if (object && object->activeSelf() != on) object->setActive(on);
}

}  // namespace

// Limits only the value returned and leaves the stored one as it is: a camera distance saved as
// 150 reads as 130. min must not be greater than max, as std::clamp requires.
int32_t SettingsPanelController::storedPercent(Engine& engine, std::string_view key, int32_t fallback,
                                               int32_t min, int32_t max) {
    return std::clamp(engine.settings().getInt(key, fallback), min, max);
}

// Takes everything from the store, so a caller must write its change before calling. It is static
// and needs no panel; where the render settings or the mix are absent, that part is skipped.
void SettingsPanelController::applyStored(Engine& engine) {
    if (RenderSettings* render = RenderSettings::of(engine))
        render->setGraphics(
            GraphicsOptions::forQuality(static_cast<GraphicsOptions::Quality>(storedQuality(engine))));
    if (AudioMix* mix = AudioMix::of(engine)) {
        // The mix gets a fraction of one, not a percent: a stored 80 is passed as 0.8.
        mix->setEffectsVolume(static_cast<float>(storedPercent(engine, SavedKeys::kSoundVolume,
                                                               kSoundVolumeDefault, kVolumeMin, kVolumeMax)) /
                              100.0f);
        mix->setMusicVolume(static_cast<float>(storedPercent(engine, SavedKeys::kMusicVolume,
                                                             kMusicVolumeDefault, kVolumeMin, kVolumeMax)) /
                            100.0f);
    }
}

void SettingsPanelController::onSwitchOn() {
    refresh();
    ShowPage(Sound);
}

// The WithoutNotify setters matter here: an ordinary set would run the change handlers and write
// to the store while the panel is still being filled.
void SettingsPanelController::refresh() {
    SettingsStore& store = engine().settings();
    if (SoundToggle) SoundToggle->setIsOnWithoutNotify(store.getInt(SavedKeys::kSound, kSoundDefault) != 0);
    if (MusicToggle) MusicToggle->setIsOnWithoutNotify(store.getInt(SavedKeys::kMusic, kMusicDefault) != 0);
    if (VibrationToggle)
        VibrationToggle->setIsOnWithoutNotify(store.getInt(SavedKeys::kVibration, kVibrationDefault) != 0);
    setActive(VibrationRow, engine().app().canVibrate());
    if (Tabs[Keys]) setActive(Ref<SceneObject>(&Tabs[Keys]->object()), !engine().app().isPhone());
    auto set = [&](const Ref<Slider>& slider, std::string_view key, int32_t fallback, int32_t min,
                   int32_t max) {
        if (slider)
            slider->setValueWithoutNotify(
                static_cast<float>(storedPercent(engine(), key, fallback, min, max)));
    };
    set(Steering, SavedKeys::kSteering, kSteeringDefault, kSteeringMin, kSteeringMax);
    set(CameraDistance, SavedKeys::kCameraDistance, kCameraDistanceDefault, kCameraMin, kCameraMax);
    set(SoundVolume, SavedKeys::kSoundVolume, kSoundVolumeDefault, kVolumeMin, kVolumeMax);
    set(MusicVolume, SavedKeys::kMusicVolume, kMusicVolumeDefault, kVolumeMin, kVolumeMax);
    // The panel may have been closed in the middle of a rebind. The old wait and its cover are
    // dropped, so the next key press is not taken for an action chosen earlier.
    m_listening.reset();
    m_releaseKey = 0;
    setActive(ListenCover, false);
    // Has to follow the slider calls above, because the labels are made from the sliders' current
    // values.
    showValues();
    showSelection();
    showKeys();
}

void SettingsPanelController::ShowPage(int page) {
    // The KEYS page is for a keyboard: a phone stays where it is.
    if (page < 0 || page >= kPageCount || (page == Keys && engine().app().isPhone())) return;
    // Reached only for a page that may be shown; a refused call leaves the current page and tab
    // colours untouched.
    m_page = page;
    for (int i = 0; i < kPageCount; ++i) {
        setActive(Pages[static_cast<size_t>(i)], i == page);
        if (Button* tab = Tabs[static_cast<size_t>(i)].get()) tab->setColor(i == page ? kOn : kOff);
    }
}

// Reads the sliders, not the store. A label is left alone when either it or its slider is not set
// in the scene; a slider at 99.6 gives "STEERING 100%".
void SettingsPanelController::showValues() {
    auto label = [](const Ref<UiText>& text, std::string_view name, const Ref<Slider>& slider) {
        if (text && slider) text->setText(withPercent(name, percent(slider->value())));
    };
    label(SteeringLabel, "STEERING", Steering);
    label(CameraLabel, "CAMERA", CameraDistance);
    label(SoundVolumeLabel, "VOLUME", SoundVolume);
    label(MusicVolumeLabel, "VOLUME", MusicVolume);
}

// Colours come from the stored choice and not from the button tapped, so a setter must store
// before calling this.
void SettingsPanelController::showSelection() {
    const int32_t quality = storedQuality(engine());
    for (size_t i = 0; i < QualityButtons.size(); ++i)
        if (Button* b = QualityButtons[i].get()) b->setColor(static_cast<int32_t>(i) == quality ? kOn : kOff);
    const int32_t scheme = storedScheme(engine());
    for (size_t i = 0; i < SchemeButtons.size(); ++i)
        if (Button* b = SchemeButtons[i].get()) b->setColor(static_cast<int32_t>(i) == scheme ? kOn : kOff);
}

// Button i shows key i of the map, so KeyButtons must follow the map's order. The text sits on a
// child named "Key"; a button without that child keeps its caption.
void SettingsPanelController::showKeys() {
    const auto keys = KeyMap::keys(engine().settings());
    for (size_t i = 0; i < KeyButtons.size(); ++i) {
        Button* b = KeyButtons[i].get();
        SceneObject* caption = b ? b->object().findChild("Key") : nullptr;
        if (UiText* text = caption ? caption->getComponent<UiText>() : nullptr)
            text->setText(KeyMap::keyName(keys[i]));
    }
}

void SettingsPanelController::SetQuality(int quality) {
    engine().settings().setInt(SavedKeys::kGraphics, std::clamp(quality, 0, 2));
    applyStored(engine());
    showSelection();
}

// The scheme is also switched at once when play is on behind the panel, as the in-game buttons do.
void SettingsPanelController::SetScheme(int scheme) {
    // The same rule as storedScheme, so the value written is one of the two known schemes.
    const int32_t s = scheme == kControlSchemeWheel ? kControlSchemeWheel : kControlSchemeButtons;
    engine().settings().setInt(SavedKeys::kControlScheme, s);
    // In the main menu there may be no GameControl; then the choice is only stored.
    if (GameControl* control = GameControl::instance.get()) {
        if (s == kControlSchemeWheel)
            control->SteeringControl();
        else
            control->ButtonControl();
    }
    showSelection();
}

void SettingsPanelController::SteeringChanged(float value) {
    // Rounds before clamping, so the limits hold for the whole number that is written.
    engine().settings().setInt(SavedKeys::kSteering, std::clamp(percent(value), kSteeringMin, kSteeringMax));
    showValues();
}

// Over paused play the chase views take the new distance at once.
void SettingsPanelController::CameraChanged(float value) {
    engine().settings().setInt(SavedKeys::kCameraDistance,
                               std::clamp(percent(value), kCameraMin, kCameraMax));
    if (CameraController* cameras = CameraController::instance.get()) cameras->applySettings();
    showValues();
}

void SettingsPanelController::SoundVolumeChanged(float value) {
    engine().settings().setInt(SavedKeys::kSoundVolume, std::clamp(percent(value), kVolumeMin, kVolumeMax));
    applyStored(engine());
    showValues();
}

void SettingsPanelController::MusicVolumeChanged(float value) {
    engine().settings().setInt(SavedKeys::kMusicVolume, std::clamp(percent(value), kVolumeMin, kVolumeMax));
    applyStored(engine());
    showValues();
}

// With storesSwitches off, the switch still moves on screen but nothing is written from here.
void SettingsPanelController::SoundToggler() {
    if (storesSwitches && SoundToggle)
        engine().settings().setInt(SavedKeys::kSound, SoundToggle->isOn() ? 1 : 0);
}

void SettingsPanelController::MusicToggler() {
    if (storesSwitches && MusicToggle)
        engine().settings().setInt(SavedKeys::kMusic, MusicToggle->isOn() ? 1 : 0);
}

void SettingsPanelController::VibrationToggler() {
    // Returning here skips the buzz as well as the store, so a panel that does not own the
    // switches stays silent.
    if (!storesSwitches || !VibrationToggle) return;
    const bool on = VibrationToggle->isOn();
    engine().settings().setInt(SavedKeys::kVibration, on ? 1 : 0);
    // A short buzz shows the player what they switched on.
    if (on) engine().app().vibrate(Haptics::kHornMs);
}

// Starts a wait and returns at once; the key itself arrives in onFrame. An index outside the
// action list is refused before the cast.
void SettingsPanelController::Rebind(int action) {
    if (action < 0 || action >= static_cast<int>(KeyMap::kActionCount) || engine().app().isPhone()) return;
    m_listening = static_cast<KeyMap::Action>(action);
    // Clears a release still pending from the previous rebind; otherwise onFrame would hide the
    // new cover when that older key came up.
    m_releaseKey = 0;
    if (ListenText) ListenText->setText("PRESS A KEY FOR " + std::string(KeyMap::info(*m_listening).label));
    setActive(ListenCover, true);
}

// Ends the wait but leaves the cover up, which onFrame removes on release. All captions are
// redrawn because a swap changes two of them.
void SettingsPanelController::finishListening() {
    m_listening.reset();
    showKeys();
}

// Works in two stages. While m_releaseKey is set, only that key's release is watched; otherwise an
// awaited action takes the first accepted key. Zero in m_releaseKey means that no release is
// pending.
void SettingsPanelController::onFrame() {
    const InputState& in = engine().input();
    if (m_releaseKey) {
        if (in.keyHeld(m_releaseKey)) return;
        m_releaseKey = 0;
        setActive(ListenCover, false);
        // Ends the frame here, so the frame that removes the cover never also takes a key.
        return;
    }
    if (!m_listening) return;
    if (in.keyPressed(Keys::Escape)) {
        m_releaseKey = Keys::Escape;
        finishListening();
        return;
    }
    auto take = [&](int key) {
        if (!in.keyPressed(key)) return false;
        // The rebind has to come before finishListening, which empties m_listening.
        KeyMap::rebind(engine().settings(), *m_listening, key);
        m_releaseKey = key;
        finishListening();
        return true;
    };
    // Character codes serve as key codes here. If several keys go down in one frame, the first in
    // this order wins: A before B, and letters before digits.
    for (int key = 'A'; key <= 'Z'; ++key)
        if (take(key)) return;
    for (int key = '0'; key <= '9'; ++key)
        if (take(key)) return;
}

}  // namespace br
