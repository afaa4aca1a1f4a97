/*
 * Builds the settings card with its three tabbed pages, and the cover that lies over it while a
 * key is awaited. Widgets are made page by page, their handlers are bound to the panel component
 * on the card's root, and pointers to them are stored in that component's fields, through which it
 * reaches them later. The root is switched off at the end, so the caller gets a hidden panel
 * together with the parts it has to connect itself.
 */
#include "content/SettingsPanelBuilder.h"

#include <array>
#include <string>

#include "content/MenuStyle.h"
#include "content/UiFactory.h"
#include "menus/SettingsApplier.h"
#include "menus/SettingsPanelController.h"
#include "platform/core/Bind.h"
#include "platform/core/KeyMap.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiText.h"

namespace br {
namespace {

using namespace MenuStyle;
using S = SettingsPanelBuilder;
using Panel = SettingsPanelController;

// The card stands right of the middle and its controls keep to its right part low down: the
// rectangle banner the panel may bring up sits bottom-left, the top banner top-right.
constexpr float kMiddle = 770;
// Centred on (770, 365), the card spans x 430 to 1110 and y 85 to 645. Controls have to stay
// inside that: a slider at 955 that is 220 wide ends at 1065.
constexpr Vector2 kCardSize{680, 560};
constexpr float kCardY = 365;
// The middles of a row's label (left-aligned in it) and of its control.
constexpr float kLabelX = 690;
// Sliders end short of the card's edge: the knob stands out past the bar at either end.
constexpr float kControlX = 955;

// `at` is the middle of the text box, not its left edge: a label at 690 that is 240 wide starts at
// x 570.
UiText& rowLabel(UiFactory& ui, SceneObject* parent, const std::string& name, const std::string& label,
                 Vector2 at, float width) {
    UiText& text = ui.text(parent, name, label, at, {width, 44}, 28, kText);
    text.setAlignment(TextAlignment::Left);
    return text;
}

// The slider moves in whole steps between min and max, both included. Handlers are added by the
// caller afterwards, so setting the range here cannot call the panel.
Slider& rowSlider(UiFactory& ui, SceneObject* parent, const char* name, Vector2 at, Vector2 size, int32_t min,
                  int32_t max) {
    Slider& slider = ui.slider(parent, name, at, size);
    slider.setRange(static_cast<float>(min), static_cast<float>(max));
    slider.setWholeNumbers(true);
    slider.setInteractable(true);
    return slider;
}

// A switch with its icon and label, as the main menu has always shown them.
Toggle& switchRow(Scene& scene, UiFactory& ui, SceneObject* parent, const char* name, const char* label,
                  const char* sprite, float y, int order) {
    // Left to right a row holds the icon (x 564 to 616), the label (625 to 795) and the switch
    // (800 to 870), which leaves the space from 900 on for a volume slider. The icon takes no
    // taps.
    ui.image(parent, std::string(name) + "Icon", {590, y}, {52, 52}, kText, sprite).setRaycastTarget(false);
    rowLabel(ui, parent, std::string(name) + "Label", label, {710, y}, 170);
    // The switch is made directly and not through `ui`, so its rectangle and draw order have to be
    // set by hand; that is why the order is passed in.
    SceneObject& o = scene.createObject(name, parent);
    Toggle& toggle = o.addComponent<Toggle>();
    toggle.setRect({835, y}, {70, 52});
    // Sets the starting state without raising the change event.
    toggle.setIsOnWithoutNotify(true);
    toggle.setDrawOrder(order);
    return toggle;
}

}  // namespace

// The panel uses two draw orders: with drawOrder 20 the card and its controls lie at 20 and the
// key cover at 25. On return `ui` is left at drawOrder, not at the value it had before, so a
// caller that goes on building must set its own.
SettingsPanelBuilder::Built SettingsPanelBuilder::build(Scene& scene, UiFactory& ui, SceneObject* canvas,
                                                        int drawOrder) {
    // Made without a parent, outside the card, so hiding the panel does not switch it off.
    scene.createObject("SettingsApplier").addComponent<SettingsApplier>();
    ui.setDrawOrder(drawOrder);
    const Modal card = modal(ui, canvas, kPanel, "SETTINGS", {kMiddle, kCardY}, kCardSize);
    SceneObject* on = &card.card;
    Panel& panel = card.root.addComponent<Panel>();
    Ref<Panel> target(&panel);

    // Tabs.
    const std::array<std::pair<const char*, const char*>, Panel::kPageCount> tabs{
        {{kSoundTab, "SOUND"}, {kGameTab, "GAME"}, {kKeysTab, "KEYS"}}};
    // The tab's index is also its page number: the order of `tabs`, of panel.Tabs and of
    // panel.Pages below must stay the same. The tabs are centred at x 600, 770 and 940, with 20
    // between them.
    for (int i = 0; i < Panel::kPageCount; ++i) {
        const auto [name, caption] = tabs[static_cast<size_t>(i)];
        Button& tab = ui.button(on, name, caption, {kMiddle - 170 + 170.0f * static_cast<float>(i), 525},
                                {150, 50}, kGrey);
        tab.onClick.add(bind(target, &Panel::ShowPage, i));
        panel.Tabs[static_cast<size_t>(i)] = &tab;
    }
    // The pages are groups on the card, so a whole page can be switched by its one object.
    // Whatever should stay in view on each page, such as the tabs and the back button, hangs on
    // the card itself.
    SceneObject& soundPage = ui.group(on, "SoundPage");
    SceneObject& gamePage = ui.group(on, "GamePage");
    SceneObject& keysPage = ui.group(on, "KeysPage");
    panel.Pages = {&soundPage, &gamePage, &keysPage};

    // SOUND: the switches, each sound with its volume beside it.
    Toggle& sound = switchRow(scene, ui, &soundPage, "SoundToggle", "SOUND", "sound", 445, drawOrder);
    Slider& soundVolume =
        rowSlider(ui, &soundPage, kSoundVolume, {985, 445}, {170, 30}, Panel::kVolumeMin, Panel::kVolumeMax);
    Toggle& music = switchRow(scene, ui, &soundPage, "MusicToggle", "MUSIC", "music", 365, drawOrder);
    Slider& musicVolume =
        rowSlider(ui, &soundPage, kMusicVolume, {985, 365}, {170, 30}, Panel::kVolumeMin, Panel::kVolumeMax);
    // Its own group, which the panel hides where the device cannot vibrate.
    SceneObject& vibrationRow = scene.createObject("VibrationRow", &soundPage);
    Toggle& vibration =
        switchRow(scene, ui, &vibrationRow, "VibrationToggle", "VIBRATION", "vibrate", 285, drawOrder);
    // Bound only after the sliders have their range, so building them does not report a volume
    // change.
    soundVolume.onValueChanged.add(bind(target, &Panel::SoundVolumeChanged));
    musicVolume.onValueChanged.add(bind(target, &Panel::MusicVolumeChanged));
    panel.SoundToggle = &sound;
    panel.MusicToggle = &music;
    panel.VibrationToggle = &vibration;
    panel.VibrationRow = &vibrationRow;
    panel.SoundVolume = &soundVolume;
    panel.MusicVolume = &musicVolume;

    // GAME: steering, camera, control scheme, graphics.
    panel.SteeringLabel = &rowLabel(ui, &gamePage, "SteeringLabel", "STEERING", {kLabelX, 445}, 240);
    Slider& steering = rowSlider(ui, &gamePage, kSteering, {kControlX, 445}, {220, 30}, Panel::kSteeringMin,
                                 Panel::kSteeringMax);
    steering.onValueChanged.add(bind(target, &Panel::SteeringChanged));
    panel.Steering = &steering;
    panel.CameraLabel = &rowLabel(ui, &gamePage, "CameraLabel", "CAMERA", {kLabelX, 375}, 240);
    Slider& camera = rowSlider(ui, &gamePage, kCameraDistance, {kControlX, 375}, {220, 30}, Panel::kCameraMin,
                               Panel::kCameraMax);
    camera.onValueChanged.add(bind(target, &Panel::CameraChanged));
    panel.CameraDistance = &camera;
    rowLabel(ui, &gamePage, "ControlsLabel", "CONTROLS", {kLabelX, 305}, 240);
    const std::array<std::pair<const char*, const char*>, 2> schemes{
        {{kSchemeButtons, "BUTTONS"}, {kSchemeWheel, "WHEEL"}}};
    // The index is what SetScheme receives, 0 for the buttons and 1 for the wheel, and it is the
    // button's slot in SchemeButtons too.
    for (int i = 0; i < 2; ++i) {
        const auto [name, caption] = schemes[static_cast<size_t>(i)];
        Button& b = ui.button(&gamePage, name, caption, {895 + 140.0f * static_cast<float>(i), 305},
                              {130, 52}, kGrey);
        b.onClick.add(bind(target, &Panel::SetScheme, i));
        panel.SchemeButtons[static_cast<size_t>(i)] = &b;
    }
    rowLabel(ui, &gamePage, "GraphicsLabel", "GRAPHICS", {kLabelX, 235}, 240);
    const std::array<const char*, 3> qualities{"LOW", "MEDIUM", "HIGH"};
    const std::array<const char*, 3> qualityNames{"Low", "Medium", "High"};
    // One index links the caption, the object's name, the value given to SetQuality and the slot
    // in QualityButtons, so a new level has to go into both arrays at the same place. Centres at
    // 870, 965 and 1060 with a width of 88 end at 1104, just inside the card.
    for (int i = 0; i < 3; ++i) {
        Button& b = ui.button(&gamePage, std::string(kQualityPrefix) + qualityNames[static_cast<size_t>(i)],
                              qualities[static_cast<size_t>(i)], {870 + 95.0f * static_cast<float>(i), 235},
                              {88, 52}, kGrey);
        b.onClick.add(bind(target, &Panel::SetQuality, i));
        panel.QualityButtons[static_cast<size_t>(i)] = &b;
    }

    // KEYS: one button per action in two columns; a tap waits for the new key.
    for (size_t i = 0; i < KeyMap::kActionCount; ++i) {
        const KeyMap::ActionInfo& action = KeyMap::actions()[i];
        // Indexes 0 to 4 fill the left column from the top and 5 to 9 the right one: index 7 gives
        // x 965 and y 455 - 60 * 2 = 335. The grid holds ten actions; index 10 would land on the
        // button of index 5.
        const Vector2 at{i < 5 ? 690.0f : 965.0f, 455.0f - 60.0f * static_cast<float>(i % 5)};
        // The button's own caption stays empty because it carries two texts: the action's label on
        // the left, ending 50 right of the middle, and the key on the right, starting at 65, so
        // they do not overlap.
        Button& b =
            ui.button(&keysPage, kKeyButtonPrefix + std::string(action.name), "", at, {260, 50}, kBlue);
        UiText& label =
            ui.text(&b.object(), "Label", std::string(action.label), {at.x - 35, at.y}, {170, 40}, 20);
        label.setAlignment(TextAlignment::Left);
        // Filled with the action's default key, not with a key the player has chosen.
        ui.text(&b.object(), "Key", KeyMap::keyName(action.defaultKey), {at.x + 95, at.y}, {60, 40}, 26,
                kAccent);
        b.onClick.add(bind(target, &Panel::Rebind, static_cast<int>(i)));
        panel.KeyButtons[i] = &b;
    }

    Button& back = ui.button(on, "back", "BACK", {kMiddle, 135}, {200, 60}, kGrey);

    // Over the whole panel while a key is awaited: it takes every tap, and the keys' presses of
    // the panel's buttons, until the key is in.
    ui.setDrawOrder(drawOrder + 5);
    // A child of the root and not of the card, as it has to span the whole screen. Its higher
    // order puts it above the switches, which lie at drawOrder.
    SceneObject& cover = ui.panel(&card.root, kListenCover, {640, 360}, {1280, 720}, kDim);
    ui.panel(&cover, "Card", {kMiddle, kCardY}, {560, 200}, kCard);
    panel.ListenText = &ui.text(&cover, "Text", "PRESS A KEY", {kMiddle, 395}, {520, 50}, 30, kText);
    ui.text(&cover, "Hint", "ESC CANCELS", {kMiddle, 335}, {300, 36}, 22, kSoftText);
    cover.setActive(false);
    panel.ListenCover = &cover;
    // Put back so that widgets made later with the same `ui` do not land at the cover's order.
    ui.setDrawOrder(drawOrder);

    card.root.setActive(false);
    // The three switches and the back button have no handlers yet; they are returned for the
    // caller to connect.
    return {card.root, panel, sound, music, vibration, vibrationRow, back};
}

}  // namespace br
