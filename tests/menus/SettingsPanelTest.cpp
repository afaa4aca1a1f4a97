#include "menus/SettingsPanelController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/SettingsPanelBuilder.h"
#include "gameplay/SavedKeys.h"
#include "menus/MenuWorld.h"
#include "platform/audio/AudioMix.h"
#include "platform/core/AppServices.h"
#include "platform/core/InputState.h"
#include "platform/core/KeyMap.h"
#include "platform/core/SettingsStore.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace br {
namespace {

using test::MenuWorld;
using P = SettingsPanelBuilder;

// The main menu with its settings open on `page`, no interstitial in the way.
void openSettings(MenuWorld& world, int page = SettingsPanelController::Sound) {
    world.sdk().setDefaultSchedule(FillSchedule::noFill(0.1));
    world.openMainMenu();
    ASSERT_TRUE(world.tap("setting"));
    const char* tabs[] = {P::kSoundTab, P::kGameTab, P::kKeysTab};
    if (page != SettingsPanelController::Sound) {
        ASSERT_TRUE(world.tap(tabs[page]));
    }
}

SettingsPanelController& panel(MenuWorld& world) {
    return *world.find(P::kPanel)->getComponent<SettingsPanelController>();
}

Slider& slider(MenuWorld& world, const char* name) {
    return *world.find(name)->getComponent<Slider>();
}

// One setting: the page it is on, how the player sets it, the key it lands in and the value it
// should hold there; a value for the key out of range and what the control then shows.
struct SettingCase {
    const char* name;
    int page;
    std::string_view key;
    std::function<void(MenuWorld&)> set;
    int32_t stored;
    std::function<int32_t(MenuWorld&)> shown;
    int32_t outOfRange;
    int32_t clampedTo;
};

const SettingCase kSettings[] = {
    {"graphics", SettingsPanelController::Game, SavedKeys::kGraphics,
     [](MenuWorld& w) { ASSERT_TRUE(w.tap("QualityHigh")); }, 2,
     [](MenuWorld& w) { return static_cast<int32_t>(RenderSettings::of(w.engine)->graphics().quality); }, 7,
     2},
    {"steering", SettingsPanelController::Game, SavedKeys::kSteering,
     [](MenuWorld& w) { slider(w, P::kSteering).setValue(137.4f); }, 137,
     [](MenuWorld& w) { return static_cast<int32_t>(slider(w, P::kSteering).value()); }, 10, 50},
    {"camera distance", SettingsPanelController::Game, SavedKeys::kCameraDistance,
     [](MenuWorld& w) { slider(w, P::kCameraDistance).setValue(85); }, 85,
     [](MenuWorld& w) { return static_cast<int32_t>(slider(w, P::kCameraDistance).value()); }, 400, 130},
    {"control scheme", SettingsPanelController::Game, SavedKeys::kControlScheme,
     [](MenuWorld& w) { ASSERT_TRUE(w.tap(P::kSchemeWheel)); }, kControlSchemeWheel,
     // The chosen scheme's button is lit.
     [](MenuWorld& w) { return w.find(P::kSchemeWheel)->getComponent<Button>()->color().g > 0.6f ? 1 : 0; },
     9, kControlSchemeButtons},
    {"sound volume", SettingsPanelController::Sound, SavedKeys::kSoundVolume,
     [](MenuWorld& w) { slider(w, P::kSoundVolume).setValue(30); }, 30,
     [](MenuWorld& w) { return static_cast<int32_t>(slider(w, P::kSoundVolume).value()); }, -20, 0},
    {"music volume", SettingsPanelController::Sound, SavedKeys::kMusicVolume,
     [](MenuWorld& w) { slider(w, P::kMusicVolume).setValue(0); }, 0,
     [](MenuWorld& w) { return static_cast<int32_t>(slider(w, P::kMusicVolume).value()); }, 250, 100},
    {"sound switch", SettingsPanelController::Sound, SavedKeys::kSound,
     [](MenuWorld& w) { ASSERT_TRUE(w.tap("SoundToggle")); }, 0,
     [](MenuWorld& w) { return w.find("SoundToggle")->getComponent<Toggle>()->isOn() ? 1 : 0; }, 1, 1},
};

// Each setting is written by its control, reads back into the control at the next start, and a
// stored value out of range shows (and works) as the nearest value in range.
TEST(SettingsPanel, EachSettingSurvivesARestartAndOutOfRangeValuesAreClamped) {
    for (const SettingCase& c : kSettings) {
        SCOPED_TRACE(c.name);
        std::map<std::string, int32_t, std::less<>> saved;
        {
            MenuWorld first;
            openSettings(first, c.page);
            c.set(first);
            EXPECT_EQ(first.settings().getInt(c.key, -99), c.stored);
            saved = first.settings().values();
        }
        {
            MenuWorld again;
            for (const auto& [key, value] : saved)
                again.settings().setInt(key, value);
            openSettings(again, c.page);
            EXPECT_EQ(c.shown(again), c.stored) << "at the next start";
        }
        MenuWorld damaged;
        damaged.settings().setInt(c.key, c.outOfRange);
        openSettings(damaged, c.page);
        EXPECT_EQ(c.shown(damaged), c.clampedTo) << "stored " << c.outOfRange;
    }
}

// The quality buttons reach the renderer's options at once; the stored one is in force when the
// next scene starts, before the panel is ever opened.
TEST(SettingsPanel, GraphicsChoiceReachesTheRenderSettings) {
    using Q = GraphicsOptions::Quality;
    MenuWorld world;
    openSettings(world, SettingsPanelController::Game);
    RenderSettings& render = *RenderSettings::of(world.engine);
    EXPECT_EQ(render.graphics(), GraphicsOptions::forQuality(Q::Medium));
    for (auto [button, quality] : {std::pair{"QualityLow", Q::Low}, std::pair{"QualityHigh", Q::High}}) {
        ASSERT_TRUE(world.tap(button));
        EXPECT_EQ(render.graphics(), GraphicsOptions::forQuality(quality)) << button;
    }
    MenuWorld next;
    next.settings().setInt(SavedKeys::kGraphics, 0);
    next.openMainMenu();
    EXPECT_EQ(RenderSettings::of(next.engine)->graphics(), GraphicsOptions::forQuality(Q::Low));
}

// The volume sliders set the engine's master volumes; the SOUND switch stays the on/off.
TEST(SettingsPanel, VolumeSlidersSetTheMasterVolumes) {
    MenuWorld world;
    openSettings(world);
    AudioMix& mix = *AudioMix::of(world.engine);
    slider(world, P::kSoundVolume).setValue(0);
    slider(world, P::kMusicVolume).setValue(40);
    EXPECT_EQ(mix.effectsVolume(), 0.0f);
    EXPECT_FLOAT_EQ(mix.musicVolume(), 0.4f);
    EXPECT_EQ(world.settings().getInt(SavedKeys::kSound, kSoundDefault), 1)
        << "a silent volume is not the switch";

    // Stored volumes are in force from the start of the next scene, before the panel opens.
    MenuWorld next;
    next.settings().setInt(SavedKeys::kSoundVolume, 20);
    next.settings().setInt(SavedKeys::kMusicVolume, 300);
    next.openMainMenu();
    EXPECT_FLOAT_EQ(AudioMix::of(next.engine)->effectsVolume(), 0.2f);
    EXPECT_FLOAT_EQ(AudioMix::of(next.engine)->musicVolume(), 1.0f);
}

// A tap on an action waits for a key: a letter takes it (swapping with the action that had it),
// a fixed key is refused and the wait goes on, Esc cancels; the cover lasts until the key is up.
TEST(SettingsPanel, RebindingTakesALetterSwapsATakenOneRefusesFixedKeysAndEscCancels) {
    MenuWorld world;
    openSettings(world, SettingsPanelController::Keys);
    SettingsPanelController& p = panel(world);
    InputState& in = world.engine.input();
    auto press = [&](int key) {
        in.keyDown(key);
        world.advanceFrames(1);
    };
    auto lift = [&](int key) {
        in.keyUp(key);
        world.advanceFrames(1);
    };
    auto keyShown = [&](const char* action) { return world.text(std::string("Key_") + action + "/Key"); };

    ASSERT_TRUE(world.tap("Key_Horn"));
    EXPECT_TRUE(world.on(P::kListenCover));
    press(Keys::Up);
    EXPECT_TRUE(p.listening()) << "an arrow is fixed: the wait goes on";
    lift(Keys::Up);
    press('J');
    EXPECT_FALSE(p.listening());
    EXPECT_TRUE(world.on(P::kListenCover)) << "the cover stays while J is down";
    lift('J');
    EXPECT_FALSE(world.on(P::kListenCover));
    EXPECT_EQ(KeyMap::keyFor(world.settings(), KeyMap::Action::Horn), 'J');
    EXPECT_EQ(keyShown("Horn"), "J");

    // W belongs to ACCELERATE: the two swap.
    ASSERT_TRUE(world.tap("Key_Horn"));
    press('W');
    lift('W');
    EXPECT_EQ(KeyMap::keyFor(world.settings(), KeyMap::Action::Horn), 'W');
    EXPECT_EQ(KeyMap::keyFor(world.settings(), KeyMap::Action::Accelerate), 'J');
    EXPECT_EQ(keyShown("Accelerate"), "J");

    ASSERT_TRUE(world.tap("Key_Camera"));
    press(Keys::Escape);
    EXPECT_FALSE(p.listening());
    lift(Keys::Escape);
    EXPECT_EQ(KeyMap::keyFor(world.settings(), KeyMap::Action::Camera), 'C');
    EXPECT_TRUE(world.on(P::kPanel)) << "Esc only cancelled the wait";
}

TEST(SettingsPanel, APhoneHasNoKeysPage) {
    MenuWorld phone;
    phone.engine.app().setIsPhone(true);
    openSettings(phone);
    EXPECT_FALSE(phone.on(P::kKeysTab));
    panel(phone).ShowPage(SettingsPanelController::Keys);
    EXPECT_EQ(panel(phone).page(), SettingsPanelController::Sound);
    EXPECT_FALSE(phone.on("KeysPage"));
}

}  // namespace
}  // namespace br
