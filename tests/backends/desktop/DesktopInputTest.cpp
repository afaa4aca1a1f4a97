/*
 * Checks that mouse, touch, key and window events reach the on-screen controls, and above all that
 * no control stays held when its release never arrives. The Pedal tests hand made-up SDL events
 * straight to DesktopInput and count what the button reports, so they need no window. The loop
 * tests push events into SDL's queue from beforeFrame and let DesktopRunner deliver them; there
 * the state is recorded before the frame's events are pushed, so an event shows one entry later.
 */
#include "backends/desktop/input/DesktopInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "backends/desktop/DesktopRunner.h"
#include "backends/gl/ui/UiViewport.h"
#include "platform/core/Engine.h"
#include "platform/core/InputState.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/TouchPad.h"
#include "platform/ui/UiSystem.h"
#include "support/OffscreenRun.h"
#include "support/Video.h"

namespace br {
namespace {

// Canvas points have y up from the bottom, mouse events y down from the top; the middle, (640,
// 360), is the same in both.
const Vector2 kCanvas{1280, 720};

// A window of the canvas's own size, a pedal button in its middle (window pixels 590..690 across,
// 310..410 down) and a look-around pad over the left quarter.
struct Pedal {
    // Comes first because the UI system and the input are built on it.
    Engine engine;
    UiSystem ui{engine};
    DesktopInput input{engine};
    UiViewport view{kCanvas, 1280, 720};
    Button* go = nullptr;
    TouchPad* pad = nullptr;
    int presses = 0, releases = 0, clicks = 0;

    // The callbacks keep `this`, so a Pedal must not be copied or moved. Rects are centre and
    // size: the pad covers x from 0 to 320, well away from the pedal.
    Pedal() {
        ui.setScreenSize(kCanvas);
        go = &engine.createObject("RaceBtn").addComponent<Button>();
        go->setRect({640, 360}, {100, 100});
        go->onPress.add([this] { ++presses; });
        go->onRelease.add([this] { ++releases; });
        go->onClick.add([this] { ++clicks; });
        pad = &engine.createObject("TouchPad").addComponent<TouchPad>();
        pad->setRect({160, 360}, {320, 720});
    }

    void send(SDL_Event e) { input.handle(e, view); }
    void mouse(Uint32 type, Uint8 button, int x = 640, int y = 360) {
        // SDL_Event is a union; zeroing it first leaves the fields not set here at 0 instead of
        // garbage.
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        send(e);
    }
    // `buttons` is a mask of all buttons held during the move, not one button's number as in
    // mouse(). The default point is still on the pedal, which ends at 690.
    void motion(Uint32 buttons, int x = 650, int y = 360) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.state = buttons;
        e.motion.x = x;
        e.motion.y = y;
        send(e);
    }
    // Touch positions are fractions of the window, y down from the top: 0.5, 0.5 is the pedal's
    // middle.
    void finger(Uint32 type, SDL_FingerID id, float x = 0.5f, float y = 0.5f) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        send(e);
    }
    // SDL puts what happened to the window in a second field, under one common event type.
    void window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        send(e);
    }
    void key(Uint32 type, SDL_Keycode code) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        send(e);
    }
};

// Each way a release can go missing ends with the pedal up and as many releases as presses. Only
// a release the player made over the pedal clicks it.
TEST(DesktopInput, NoReleaseThatGoesMissingLeavesAControlHeld) {
    // `presses` is also the number of releases expected, since each press has to be let go once.
    struct Case {
        const char* name;
        std::function<void(Pedal&)> play;
        int presses;
        int clicks;
    };
    const std::vector<Case> cases{
        {"mouse pressed twice, released once",
         [](Pedal& p) {
             p.mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
             // The second press must first end the one before it. That release is no click, as the
             // player never lifted over the pedal, so two presses and two releases give one click.
             p.mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
             p.mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
         },
         2, 1},
        {"mouse released outside the window",
         [](Pedal& p) {
             p.mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
             // A move with the button still in its mask must keep the hold. When the mask comes
             // back empty, that is the only sign of the lost release; the pointer is over the
             // pedal, yet no click may follow.
             p.motion(SDL_BUTTON_LMASK);
             p.motion(0);  // back over the window with the button up, no release seen
         },
         1, 0},
        {"focus lost with the mouse down",
         [](Pedal& p) {
             p.mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
             p.window(SDL_WINDOWEVENT_FOCUS_LOST);
         },
         1, 0},
        {"window minimised with the mouse down",
         [](Pedal& p) {
             p.mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
             p.window(SDL_WINDOWEVENT_MINIMIZED);
         },
         1, 0},
        {"finger down twice, lifted once",
         [](Pedal& p) {
             p.finger(SDL_FINGERDOWN, 7);
             // The same finger id going down again is handled like the repeated mouse press: the
             // first hold ends without a click.
             p.finger(SDL_FINGERDOWN, 7);
             p.finger(SDL_FINGERUP, 7);
         },
         2, 1},
        {"focus lost with one finger on the pedal, one on the pad",
         [](Pedal& p) {
             p.finger(SDL_FINGERDOWN, 7);
             p.finger(SDL_FINGERDOWN, 8, 0.1f, 0.5f);
             // Makes sure the pad was held at all, or finding it free at the end would prove
             // nothing. A failure leaves only this lambda.
             ASSERT_TRUE(p.pad->held());
             p.window(SDL_WINDOWEVENT_FOCUS_LOST);
         },
         1, 0},
        {"focus lost with the key held",
         [](Pedal& p) {
             // The up arrow works the pedal as a press does, so it counts as one and has to be let
             // go in the same way.
             p.key(SDL_KEYDOWN, SDLK_UP);
             p.window(SDL_WINDOWEVENT_FOCUS_LOST);
         },
         1, 0},
    };
    for (const Case& c : cases) {
        // A new Pedal for each case, so no count or held pointer carries over.
        Pedal p;
        c.play(p);
        EXPECT_FALSE(p.go->pressed()) << c.name;
        EXPECT_FALSE(p.pad->held()) << c.name;
        EXPECT_EQ(p.presses, c.presses) << c.name;
        EXPECT_EQ(p.releases, c.presses) << c.name;
        EXPECT_EQ(p.clicks, c.clicks) << c.name;
        // The pedal works as before afterwards.
        p.mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
        EXPECT_TRUE(p.go->pressed()) << c.name;
        p.mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
        EXPECT_FALSE(p.go->pressed()) << c.name;
    }
}

TEST(DesktopInput, ALookAroundDragEndsOnFocusLossOrALostRelease) {
    for (bool focusLost : {true, false}) {
        Pedal p;
        // The right button drags the look-around pad; (100, 300) lies inside its 0 to 320 by 0 to
        // 720.
        p.mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 300);
        ASSERT_TRUE(p.pad->held());
        if (focusLost)
            p.window(SDL_WINDOWEVENT_FOCUS_LOST);
        else
            p.motion(0, 120, 300);  // the right button came up outside the window
        EXPECT_FALSE(p.pad->held()) << (focusLost ? "focus lost" : "release lost");
    }
}

// Through the whole loop on the offscreen driver: the window's focus loss reaches the input.
TEST(DesktopInput, TheLoopLetsGoOfAHeldPedalWhenTheWindowLosesFocus) {
    Engine engine;
    UiSystem ui(engine);
    Button& go = engine.createObject("RaceBtn").addComponent<Button>();
    go.setRect({640, 360}, {100, 100});
    std::vector<bool> held;
    DesktopRunner runner;
    test::setUpOffscreen(runner, 6);
    runner.fixedStep = 1.0 / 60;
    runner.beforeFrame = [&](Engine&, int64_t n) {
        // Recorded before this frame's event is pushed: the press pushed at frame 1 shows in
        // held[2], the focus loss at frame 3 in held[4].
        held.push_back(go.pressed());
        SDL_Event e{};
        if (n == 1) {
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = 640;
            e.button.y = 360;
        } else if (n == 3) {
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        } else {
            // Frames without an event leave here, so the zeroed one is not pushed.
            return;
        }
        // SDL copies the event into its queue, so a local one will do.
        SDL_PushEvent(&e);
    };
    const int code = runner.run(engine);
    BUSRIDE_NEEDS_VIDEO(code == DesktopRunner::kNoVideo);
    ASSERT_EQ(code, 0);
    // Asserted before indexing: a run cut short would leave fewer than six entries.
    ASSERT_EQ(held.size(), 6u);
    EXPECT_TRUE(held[2]) << "the press reached the pedal";
    EXPECT_FALSE(held[4]) << "the pedal is still held after the focus loss";
}

// Real SDL touch events through the whole loop on the offscreen window: each finger is its own
// pointer, so two fingers hold two controls at once, move each its own control, and a lift lets
// go of one only. The mouse stays one pointer beside them.
TEST(DesktopInput, TwoFingersHoldTwoControlsAtOnce) {
    Engine engine;
    UiSystem ui(engine);
    Button& go = engine.createObject("RaceBtn").addComponent<Button>();
    go.setRect({1180, 120}, {150, 150});
    Button& left = engine.createObject("LeftBtn").addComponent<Button>();
    left.setRect({100, 110}, {140, 140});
    OnScreenJoystick& stick = engine.createObject("Joystick").addComponent<OnScreenJoystick>();
    stick.setRect({170, 500}, {220, 220});
    // With a radius of 90, the drag from x 170 to 260 further down is a full push to the right.
    stick.setRadius(90);
    TouchPad& look = engine.createObject("LookPad").addComponent<TouchPad>();
    look.setRect({900, 500}, {500, 300});
    Button& horn = engine.createObject("HornBtn").addComponent<Button>();
    horn.setRect({640, 650}, {90, 70});

    // What each control reports at the start of one frame.
    struct Seen {
        bool go, left, stick, look, horn;
        float stickX;
    };
    std::vector<Seen> seen;
    // Window and canvas are 1280 x 720 here, so a canvas point maps straight onto the window.
    auto finger = [](Uint32 type, SDL_FingerID id, Vector2 canvasPoint) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = canvasPoint.x / 1280.0f;
        // Turned over because touch y runs down from the top: canvas y 120 becomes 1 - 120 / 720,
        // about 0.83.
        e.tfinger.y = 1.0f - canvasPoint.y / 720.0f;
        SDL_PushEvent(&e);
    };
    auto mouse = [](Uint32 type, Vector2 canvasPoint) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(canvasPoint.x);
        // Same turn in pixels: the horn at canvas y 650 is 70 from the top of the window.
        e.button.y = static_cast<int>(720 - canvasPoint.y);
        SDL_PushEvent(&e);
    };
    DesktopRunner runner;
    test::setUpOffscreen(runner, 9);
    runner.fixedStep = 1.0 / 60;
    runner.beforeFrame = [&](Engine&, int64_t n) {
        // Taken before the switch pushes anything, so entry n shows the events of the frames
        // before n.
        seen.push_back(
            {go.pressed(), left.pressed(), stick.held(), look.held(), horn.pressed(), stick.input().x});
        switch (n) {
            case 1:
                // Hold GO and steer left.
                finger(SDL_FINGERDOWN, 11, {1180, 120});
                // A second id while the first is still down: it must not take the first finger's
                // place.
                finger(SDL_FINGERDOWN, 22, {100, 110});
                break;
            case 3:
                // Let go of the steering only.
                finger(SDL_FINGERUP, 22, {100, 110});
                break;
            case 4:
                // On foot: the stick pushed right and a look-around drag, while the mouse holds
                // the horn.
                finger(SDL_FINGERUP, 11, {1180, 120});
                finger(SDL_FINGERDOWN, 33, {170, 500});
                // Pushed in the same frame as its touch. The order matters: the stick has to be
                // taken before the move can push it.
                finger(SDL_FINGERMOTION, 33, {260, 500});
                finger(SDL_FINGERDOWN, 44, {900, 500});
                // Still inside the look pad, which spans 650 to 1150 across and 350 to 650 up.
                finger(SDL_FINGERMOTION, 44, {960, 520});
                mouse(SDL_MOUSEBUTTONDOWN, {640, 650});
                break;
            case 6:
                // Each finger lifts where its drag ended, and the mouse lets go in the same frame,
                // so the next entry must show all three free.
                finger(SDL_FINGERUP, 33, {260, 500});
                finger(SDL_FINGERUP, 44, {960, 520});
                mouse(SDL_MOUSEBUTTONUP, {640, 650});
                break;
            default:
                break;
        }
    };
    const int code = runner.run(engine);
    BUSRIDE_NEEDS_VIDEO(code == DesktopRunner::kNoVideo);
    ASSERT_EQ(code, 0);
    ASSERT_EQ(seen.size(), 9u);
    EXPECT_TRUE(seen[2].go && seen[2].left) << "both fingers hold their buttons";
    // After the lift at frame 3 and before GO's own lift at frame 4 is seen.
    EXPECT_TRUE(seen[4].go && !seen[4].left) << "lifting one finger lets go of its button only";
    EXPECT_FALSE(seen[5].go);
    EXPECT_TRUE(seen[5].stick && seen[5].look && seen[5].horn) << "stick, look pad and mouse at once";
    EXPECT_GT(seen[5].stickX, 0.5f) << "the stick finger moves the stick, not the look pad";
    EXPECT_FALSE(seen[7].stick || seen[7].look || seen[7].horn);
    // Four fingers and the mouse went down and each came up once, so the UI may not count any
    // pointer as still pressed.
    EXPECT_EQ(ui.pressedPointerCount(), 0u);
}

}  // namespace
}  // namespace br
