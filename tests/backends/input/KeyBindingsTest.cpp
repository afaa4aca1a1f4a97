#include "backends/input/KeyBindings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/MainMenuScene.h"
#include "content/SettingsPanelBuilder.h"
#include "driving/StartAtTheWheel.h"
#include "gameplay/GameManager.h"
#include "menus/MenuWorld.h"
#include "platform/core/Engine.h"
#include "platform/core/InputState.h"
#include "platform/core/KeyMap.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/UiSystem.h"

namespace br {
namespace {

struct Hud {
    Engine engine;
    UiSystem ui{engine};
    KeyBindings keys;
    struct Counts {
        int press = 0, release = 0, click = 0;
    };
    std::map<std::string, Counts> counts;

    Button& button(const std::string& name) {
        Button& b = engine.createObject(name).addComponent<Button>();
        // Side by side, so none covers another.
        b.setRect({60.0f + 120.0f * static_cast<float>(counts.size()), 60}, {100, 100});
        Counts& c = counts[name];
        b.onPress.add([&c] { ++c.press; });
        b.onRelease.add([&c] { ++c.release; });
        b.onClick.add([&c] { ++c.click; });
        return b;
    }
};

TEST(KeyBindings, HeldKeysHoldTheirOnScreenButtons) {
    struct Case {
        int key;
        const char* button;
    };
    const Case cases[] = {{Keys::Up, "RaceBtn"},
                          {'W', "RaceBtn"},
                          {Keys::Down, "BrakeBtn"},
                          {Keys::Space, "BrakeBtn"},
                          {Keys::Left, "LeftBtn"},
                          {'D', "RightBtn"},
                          {'R', "ReverseBtn"},
                          {'H', "HornBtn"},
                          {'F', "FastForwardBtn"},
                          {KeyBindings::kPadRightTrigger, "RaceBtn"},
                          {KeyBindings::kPadA, "BrakeBtn"}};
    for (const Case& c : cases) {
        Hud h;
        Button& b = h.button(c.button);
        h.keys.keyDown(h.engine, c.key);
        EXPECT_TRUE(b.pressed()) << c.button;
        EXPECT_EQ(h.counts[c.button].press, 1) << c.button;
        EXPECT_EQ(h.counts[c.button].release, 0) << c.button;
        h.keys.keyUp(h.engine, c.key);
        EXPECT_FALSE(b.pressed()) << c.button;
        EXPECT_EQ(h.counts[c.button].release, 1) << c.button;
    }
}

TEST(KeyBindings, ClickKeysTapOnRelease) {
    Hud h;
    h.button("CameraBtn");
    h.keys.keyDown(h.engine, 'C');
    EXPECT_EQ(h.counts["CameraBtn"].click, 0);
    h.keys.keyUp(h.engine, 'C');
    EXPECT_EQ(h.counts["CameraBtn"].click, 1);
}

TEST(KeyBindings, EscapePicksTheFirstActiveButtonOfItsList) {
    Hud h;
    Button& pause = h.button("PauseBtn");
    h.button("resume");
    pause.object().setActive(false);  // the pause panel is up: Esc resumes
    h.keys.keyDown(h.engine, Keys::Escape);
    h.keys.keyUp(h.engine, Keys::Escape);
    EXPECT_EQ(h.counts["resume"].click, 1);
    EXPECT_EQ(h.counts["PauseBtn"].click, 0);
}

TEST(KeyBindings, PanelKeysPressThePanelOnTop) {
    struct Case {
        int key;
        std::vector<const char*> shown;  // active buttons, the pause button always among them
        const char* clicked;
    };
    // The pause button stays on screen under every panel, so a panel's own button must win.
    const Case cases[] = {
        {Keys::Escape, {"PauseBtn"}, "PauseBtn"},
        {Keys::Escape, {"PauseBtn", "resume", "restart"}, "resume"},
        {Keys::Escape, {"PauseBtn", "next", "restart", "rateNow", "later"}, "later"},
        {Keys::Escape, {"PauseBtn", "OkBtn"}, "OkBtn"},
        {Keys::Enter, {"PauseBtn", "resume", "restart"}, "resume"},
        {Keys::Enter, {"PauseBtn", "next", "restart"}, "next"},
        {Keys::Enter, {"PauseBtn", "restart"}, "restart"},
        {Keys::Enter, {"PauseBtn", "next", "restart", "rateNow", "later"}, "rateNow"},
        {Keys::Enter, {"PauseBtn", "OkBtn"}, "OkBtn"},
    };
    for (const Case& c : cases) {
        Hud h;
        for (const char* name : c.shown)
            h.button(name);
        h.keys.keyDown(h.engine, c.key);
        h.keys.keyUp(h.engine, c.key);
        for (const char* name : c.shown)
            EXPECT_EQ(h.counts[name].click, std::string(name) == c.clicked ? 1 : 0)
                << name << " for " << c.clicked;
    }
}

// In the menus Esc goes back one screen, and from the main panel to the quit question; under the
// loading screen it reaches nothing, though the level selection's BACK is still switched on there.
TEST(KeyBindings, EscapeBacksOutOfEachMenuScreen) {
    struct Case {
        const char* name;
        std::vector<const char*> taps;  // from the main panel
        const char* shownAfter;         // the panel Esc leaves on screen
        const char* hiddenAfter;        // and the one it leaves
    };
    const Case cases[] = {
        {"main", {}, MainMenuScene::kExitPanel, MainMenuScene::kMainPanel},
        {"quit question", {"exit"}, MainMenuScene::kMainPanel, MainMenuScene::kExitPanel},
        {"settings", {"setting"}, MainMenuScene::kMainPanel, MainMenuScene::kSettingPanel},
        {"garage", {"play"}, MainMenuScene::kMainPanel, MainMenuScene::kGaragePanel},
        {"level selection", {"play", "select"}, MainMenuScene::kGaragePanel, MainMenuScene::kLevelPanel},
        {"loading", {"play", "select", "Level1"}, MainMenuScene::kLevelPanel, MainMenuScene::kGaragePanel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::MenuWorld world(FillSchedule::noFill(0.1));
        MainMenuController::appOpenStarted = true;
        world.openMainMenu();
        for (const char* tap : c.taps) {
            ASSERT_TRUE(world.tap(tap)) << tap;
            world.advance(0.2);
        }
        KeyBindings keys;
        keys.keyDown(world.engine, Keys::Escape);
        keys.keyUp(world.engine, Keys::Escape);
        world.advanceFrames(1);
        EXPECT_TRUE(world.on(c.shownAfter));
        EXPECT_FALSE(world.on(c.hiddenAfter));
    }
}

// Keys find the driving buttons of the real gameplay scene: none of them lies under the look pad,
// the gauges or any other element that would take a finger's press there.
TEST(KeyBindings, EveryDrivingKeyReachesItsButtonInTheGameplayScene) {
    test::SceneFixture game;
    SceneObject& quick = game.engine.createObject("StartAtTheWheel");
    quick.addComponent<StartAtTheWheel>();
    game.engine.keepAlive(quick);
    game.loadGameplay(1, 0);
    game.advance(3);
    int shown = 0;
    for (const KeyBinding& binding : KeyBindings::table()) {
        for (std::string_view name : binding.buttons) {
            SceneObject* o = game.engine.find(name);
            if (!o || !o->activeInHierarchy() || !o->getComponent<Button>()) continue;
            ++shown;
            EXPECT_NE(KeyBindings::findButton(game.engine, name), nullptr) << name;
        }
    }
    EXPECT_GE(shown, 8) << "the driving buttons are on screen";
}

TEST(KeyBindings, TwoKeysOnOneButtonReleaseItOnlyWhenBothAreUp) {
    Hud h;
    Button& race = h.button("RaceBtn");
    h.keys.keyDown(h.engine, 'W');
    h.keys.keyDown(h.engine, Keys::Up);
    h.keys.keyUp(h.engine, 'W');
    EXPECT_TRUE(race.pressed());
    h.keys.keyUp(h.engine, Keys::Up);
    EXPECT_FALSE(race.pressed());
    EXPECT_EQ(h.counts["RaceBtn"].release, 1);
}

TEST(KeyBindings, RepeatsAndStrayReleasesDoNothing) {
    Hud h;
    h.button("HornBtn");
    h.keys.keyUp(h.engine, 'H');
    h.keys.keyDown(h.engine, 'H');
    h.keys.keyDown(h.engine, 'H');
    EXPECT_EQ(h.counts["HornBtn"].press, 1);
    EXPECT_EQ(h.counts["HornBtn"].release, 0);
}

TEST(KeyBindings, SteeringKeysAndTheStickWriteTheAxes) {
    Hud h;
    h.keys.keyDown(h.engine, 'A');
    EXPECT_FLOAT_EQ(h.engine.input().axis("Horizontal"), -1);
    EXPECT_TRUE(h.engine.input().keyHeld('A'));
    h.keys.keyDown(h.engine, Keys::Right);
    EXPECT_FLOAT_EQ(h.engine.input().axis("Horizontal"), 0);
    h.keys.keyUp(h.engine, 'A');
    h.keys.keyUp(h.engine, Keys::Right);
    h.keys.setStickSteer(h.engine, 0.4f);
    EXPECT_FLOAT_EQ(h.engine.input().axis("Horizontal"), 0.4f);
    h.keys.keyDown(h.engine, 'W');
    EXPECT_FLOAT_EQ(h.engine.input().axis("Vertical"), 1);
}

TEST(KeyBindings, KeysMoveTheJoystickOnlyWhileNoFingerHoldsIt) {
    Hud h;
    auto& stick = h.engine.createObject("Stick").addComponent<OnScreenJoystick>();
    stick.setRect({100, 100}, {200, 200});
    stick.horizontalAxis = "MoveX";
    stick.verticalAxis = "MoveY";
    h.keys.keyDown(h.engine, 'W');
    EXPECT_FLOAT_EQ(h.ui.axes().get("MoveY"), 1);
    h.keys.keyUp(h.engine, 'W');
    EXPECT_FLOAT_EQ(h.ui.axes().get("MoveY"), 0);
    // A finger on the stick wins over the keyboard.
    h.ui.pointerDown(1, {100, 100});
    h.ui.pointerMove(1, {100, 40});
    const float fromFinger = h.ui.axes().get("MoveY");
    h.keys.keyDown(h.engine, 'W');
    EXPECT_FLOAT_EQ(h.ui.axes().get("MoveY"), fromFinger);
}

TEST(KeyBindings, ReleaseAllLetsGoOfEverything) {
    Hud h;
    Button& race = h.button("RaceBtn");
    h.button("CameraBtn");
    h.keys.keyDown(h.engine, 'W');
    h.keys.keyDown(h.engine, 'D');
    h.keys.keyDown(h.engine, 'C');
    h.keys.releaseAll(h.engine);
    EXPECT_FALSE(race.pressed());
    EXPECT_EQ(h.counts["RaceBtn"].release, 1);
    // Nothing was let go of by the player: no button clicks.
    EXPECT_EQ(h.counts["RaceBtn"].click, 0);
    EXPECT_EQ(h.counts["CameraBtn"].click, 0);
    EXPECT_FALSE(h.keys.held('C'));
    EXPECT_FALSE(h.engine.input().keyHeld('W'));
    EXPECT_FLOAT_EQ(h.engine.input().axis("Horizontal"), 0);
}

TEST(KeyBindings, ButtonsThatAreHiddenOrMissingAreLeftAlone) {
    Hud h;
    Button& race = h.button("RaceBtn");
    race.object().setActive(false);
    h.keys.keyDown(h.engine, 'W');
    h.keys.keyUp(h.engine, 'W');
    EXPECT_EQ(h.counts["RaceBtn"].press, 0);
    // No button of the name at all: the key still reaches the input state.
    h.keys.keyDown(h.engine, 'R');
    EXPECT_TRUE(h.engine.input().keyHeld('R'));
}

}  // namespace
}  // namespace br

namespace br {
namespace {

// A key given to another action in the key map moves the action: the old key works nothing, the
// new one works the button (held or clicked as before) and, for steering, the axis.
TEST(KeyBindings, ARebindMovesTheActionToTheNewKey) {
    struct Case {
        KeyMap::Action action;
        int oldKey, newKey;
        const char* button;
        const char* axis;
        float axisValue;
    };
    const Case cases[] = {
        {KeyMap::Action::Accelerate, 'W', 'I', "RaceBtn", "Vertical", 1},
        {KeyMap::Action::SteerLeft, 'A', 'J', "LeftBtn", "Horizontal", -1},
        {KeyMap::Action::Horn, 'H', '5', "HornBtn", nullptr, 0},
        {KeyMap::Action::Camera, 'C', 'V', "CameraBtn", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Hud h;
        h.button(c.button);
        ASSERT_EQ(KeyMap::rebind(h.engine.settings(), c.action, c.newKey), KeyMap::Rebind::Bound);
        h.keys.keyDown(h.engine, c.oldKey);
        h.keys.keyUp(h.engine, c.oldKey);
        EXPECT_EQ(h.counts[c.button].press, 0) << "the old key";
        h.keys.keyDown(h.engine, c.newKey);
        if (c.axis) {
            EXPECT_FLOAT_EQ(h.engine.input().axis(c.axis), c.axisValue);
        }
        h.keys.keyUp(h.engine, c.newKey);
        EXPECT_EQ(h.counts[c.button].press, 1) << "the new key";
        EXPECT_EQ(h.counts[c.button].release, 1);
    }
}

// Esc while the settings wait for a key only cancels the wait: its release does not reach the
// panel's BACK under the cover, and the next Esc backs out as always.
TEST(KeyBindings, EscapeThatCancelsARebindDoesNotCloseTheSettings) {
    test::MenuWorld world(FillSchedule::noFill(0.1));
    MainMenuController::appOpenStarted = true;
    world.openMainMenu();
    ASSERT_TRUE(world.tap("setting"));
    ASSERT_TRUE(world.tap(SettingsPanelBuilder::kKeysTab));
    ASSERT_TRUE(world.tap("Key_Horn"));
    KeyBindings keys;
    auto escape = [&] {
        keys.keyDown(world.engine, Keys::Escape);
        world.advanceFrames(1);
        keys.keyUp(world.engine, Keys::Escape);
        world.advanceFrames(1);
    };
    escape();
    EXPECT_TRUE(world.on(MainMenuScene::kSettingPanel));
    EXPECT_FALSE(world.on(SettingsPanelBuilder::kListenCover));
    escape();
    EXPECT_FALSE(world.on(MainMenuScene::kSettingPanel));
    EXPECT_TRUE(world.on(MainMenuScene::kMainPanel));
}

// In play, P pauses, Esc backs out of the settings to the pause panel (still paused) and then
// resumes.
TEST(KeyBindings, PauseKeyAndEscapeWalkPauseSettingsAndBack) {
    test::MenuWorld game(FillSchedule::noFill(0.1));
    SceneObject& quick = game.engine.createObject("StartAtTheWheel");
    quick.addComponent<StartAtTheWheel>();
    game.engine.keepAlive(quick);
    GameManager& gm = game.loadGameplay(1, 0);
    game.advance(3);
    KeyBindings keys;
    auto tapKey = [&](int key) {
        keys.keyDown(game.engine, key);
        keys.keyUp(game.engine, key);
        game.advanceFrames(1);
    };
    tapKey('P');
    ASSERT_TRUE(game.on("PausePanel"));
    ASSERT_TRUE(game.tap("PausePanel/settings"));
    tapKey(Keys::Escape);
    EXPECT_TRUE(game.on("PausePanel"));
    EXPECT_FALSE(gm.SettingsPanel->activeInHierarchy());
    EXPECT_EQ(game.engine.time().timeScale, 0.0f);
    tapKey(Keys::Escape);
    EXPECT_FALSE(game.on("PausePanel"));
    EXPECT_EQ(game.engine.time().timeScale, 1.0f);
}

}  // namespace
}  // namespace br
