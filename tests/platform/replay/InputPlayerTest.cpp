/*
 * Checks that a timed script drives the game as a player's hands would. Each case parses a short
 * script, hands it to the player, and then alternates the player's step with an engine frame, so
 * input due at a time is in place before the frame that should see it. Results are read from the
 * controls, the key state and the app state, and the player's own counts tell which lines had
 * something to act on.
 */
#include "platform/replay/InputPlayer.h"

#include <gtest/gtest.h>

#include "platform/ads/AdsSdk.h"
#include "platform/core/Engine.h"
#include "platform/core/InputState.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "support/Advance.h"

namespace br {
namespace {

// A screen with a captioned button and a stick, and a player feeding it.
struct Screen {
    // The engine is declared first because the members below are built on it; they are also
    // destroyed before it.
    Engine engine;
    UiSystem ui{engine};
    InputPlayer player{engine};
    Button* go = nullptr;
    OnScreenJoystick* stick = nullptr;
    int presses = 0, releases = 0, clicks = 0;

    Screen() {
        go = &engine.createObject("RaceBtn").addComponent<Button>();
        go->setRect({1100, 120}, {150, 150});
        engine.createObject("Caption", &go->object()).addComponent<UiText>().setText("GO");
        // The callbacks hold the address of this struct, so a Screen has to stay where it was
        // built.
        go->onPress.add([this] { ++presses; });
        go->onRelease.add([this] { ++releases; });
        go->onClick.add([this] { ++clicks; });
        stick = &engine.createObject("Joystick").addComponent<OnScreenJoystick>();
        stick->setRect({170, 170}, {220, 220});
        stick->setRadius(90);
    }
    void play(const char* script) {
        auto parsed = parseInputScript(script, "test");
        // A failed ASSERT leaves only this helper, not the test that called it; the player then
        // keeps the script it had.
        ASSERT_TRUE(parsed.ok()) << parsed.errorText();
        player.setScript(parsed.events);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            player.beforeFrame();
            engine.frame(test::kDisplayFrameStep);
        }
    }
};

TEST(InputPlayer, PressesTheControlByCaptionOrNameAtItsTimeThroughThePointers) {
    Screen s;
    s.play("0.5 press GO\n1.0 release go\n1.5 tap RaceBtn\n");
    // The thirty calls see 0 to 29 elapsed steps. The press at 0.5 s falls due on the 31st call,
    // once thirty steps have passed.
    s.frames(30);
    EXPECT_EQ(s.presses, 0) << "nothing before its time";
    s.frames(1);
    EXPECT_TRUE(s.go->pressed());
    s.frames(30);
    EXPECT_FALSE(s.go->pressed());
    EXPECT_EQ(s.releases, 1);
    EXPECT_EQ(s.clicks, 1) << "a release over the button clicks";
    s.frames(30);
    EXPECT_EQ(s.clicks, 2);
    EXPECT_TRUE(s.player.finished());
    EXPECT_EQ(s.player.skipped(), 0u);
}

TEST(InputPlayer, WhatIsNotOnScreenTakesNothing) {
    Screen s;
    // A panel above the button takes the press, as it would take a finger's.
    Button& panel = s.engine.createObject("Panel").addComponent<Button>();
    // The rectangle is given by centre and size, so this one covers 0 to 1280 by 0 to 720 and with
    // it the button at (1100, 120).
    panel.setRect({640, 360}, {1280, 720});
    s.play("0 press GO\n0.1 release GO\n");
    s.frames(10);
    EXPECT_EQ(s.presses, 0);
    panel.object().setActive(false);
    // The panel goes off as well, so the hidden button alone is the reason that the next tap finds
    // nothing.
    s.go->object().setActive(false);
    s.play("0 tap GO\n");
    s.frames(1);
    EXPECT_EQ(s.presses, 0);
    EXPECT_EQ(s.player.skipped(), 1u) << "a hidden button is not there to press";
}

TEST(InputPlayer, StickDeflectsTheJoystickAndLetsGoAtZero) {
    Screen s;
    s.play("0 stick 0.5 -1\n0.5 stick 0 0\n");
    s.frames(1);
    EXPECT_TRUE(s.stick->held());
    // The script's (0.5, -1) has length 1.118, over the limit of 1, so it is scaled down: 0.5 /
    // 1.118 = 0.447 and -1 / 1.118 = -0.894.
    EXPECT_NEAR(s.stick->input().x, 0.447f, 0.01f) << "kept within the unit circle";
    EXPECT_NEAR(s.stick->input().y, -0.894f, 0.01f);
    EXPECT_FLOAT_EQ(s.ui.axes().get("Horizontal"), 0) << "an unnamed stick writes no axis";
    s.frames(40);
    EXPECT_FALSE(s.stick->held());
    EXPECT_EQ(s.stick->input(), Vector2(0, 0));
}

TEST(InputPlayer, KeyTapIsPressedForOneFrameAndHeldKeysStayDown) {
    Screen s;
    s.play("0 key H\n0 keydown LeftControl\n0.5 keyup LeftControl\n");
    s.frames(1);
    EXPECT_TRUE(s.engine.input().keyHeld('H'));
    EXPECT_TRUE(s.engine.input().keyHeld(Keys::LeftControl));
    // Only the player steps here, without an engine frame, to show that the tapped key is let go
    // at the start of the next step.
    s.player.beforeFrame();
    EXPECT_FALSE(s.engine.input().keyHeld('H')) << "a tap lets go before the next frame";
    s.frames(40);
    EXPECT_FALSE(s.engine.input().keyHeld(Keys::LeftControl));
}

TEST(InputPlayer, GoingToTheBackgroundLetsGoOfWhatItHeld) {
    Screen s;
    s.play("0 press GO\n0 stick 1 0\n0 keydown W\n0.2 background\n0.5 foreground\n");
    s.frames(2);
    ASSERT_TRUE(s.go->pressed());
    // Fourteen calls in all pass the background line at 0.2 s but stay short of the foreground
    // line at 0.5 s.
    s.frames(12);
    EXPECT_TRUE(s.engine.appInBackground());
    EXPECT_FALSE(s.go->pressed());
    EXPECT_EQ(s.releases, 1) << "the button heard its release";
    EXPECT_EQ(s.clicks, 0) << "a release the finger did not make never clicks";
    EXPECT_FALSE(s.stick->held());
    EXPECT_FALSE(s.engine.input().keyHeld('W'));
    s.frames(20);
    EXPECT_FALSE(s.engine.appInBackground());
}

// An app-open ad stays until the player taps its close button: the script taps it, and a line
// with no ad up, or after the ad has gone, is skipped.
TEST(InputPlayer, CloseAdTapsTheCloseButtonOfTheAdOnScreen) {
    Screen s;
    AdsSdk& ads = AdsSdk::ensure(s.engine);
    s.play("0.1 closead\n1 closead\n2 closead\n");
    // Ten frames pass only the line at 0.1 s. The one at 1 s then meets the ad, and the one at 2 s
    // comes after it has closed.
    s.frames(10);
    EXPECT_EQ(s.player.skipped(), 1u) << "no ad up yet";
    ads.showFullScreen(FullScreenFormat::AppOpen, "unit", {});
    s.frames(2);
    ASSERT_TRUE(ads.fullScreenAd());
    // A full-screen ad puts the app in the background, yet the script has to go on running there,
    // or its tap on the close button would never come.
    EXPECT_TRUE(s.engine.appInBackground());
    s.frames(60);
    EXPECT_FALSE(ads.fullScreenAd()) << "the tap closed it";
    EXPECT_FALSE(s.engine.appInBackground()) << "and the game has the screen again";
    s.frames(60);
    EXPECT_EQ(s.player.skipped(), 2u);
    EXPECT_EQ(s.player.played(), 1u);
}

}  // namespace
}  // namespace br
