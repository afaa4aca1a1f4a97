/*
 * Drives the UI through the calls a platform backend would make, pointerDown, pointerMove and
 * pointerUp with a pointer id and a screen position, and checks which element reacts. A test
 * builds a Screen, places elements by centre and size, hooks a Counts to the buttons it cares
 * about and compares the tallies after a gesture. The state under test is what the UiSystem
 * remembers per pointer id: the element a press landed on stays the target until release,
 * cancellation, hiding or destruction. Later tests cover hit testing under transforms, drag events
 * and the toast, whose clock needs engine frames to run.
 */
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiText.h"
#include "support/Advance.h"

namespace br {
namespace {

using test::advanceFrames;

// Engine and UI for one test. The engine is declared first because the UiSystem is built from it;
// destruction runs in reverse, so the UiSystem goes while the engine still exists.
struct Screen {
    Engine engine;
    UiSystem ui{engine};

    // Places the button by its centre: {100, 100} with size {100, 100} covers 50 to 150 on both
    // axes. The object belongs to the engine, so the returned reference is good until the object
    // is destroyed or the Screen ends. Without a parent it becomes a root object, and creation
    // order then decides which of two overlapping buttons is on top.
    Button& button(const char* name, Vector2 at, Vector2 size, SceneObject* parent = nullptr) {
        auto& b = engine.createObject(name, parent).addComponent<Button>();
        b.setRect(at, size);
        return b;
    }
    // Press and release at one point with pointer 0 and no frame between them, so the handlers
    // have to run inside these calls and not at the next engine frame.
    void tap(Vector2 at) {
        ui.pointerDown(0, at);
        ui.pointerUp(0, at);
    }
};

// Tallies of one or more buttons' events. The handlers capture this object's address, so it must
// stay in place and alive for as long as a watched button can still run them.
struct Counts {
    int press = 0, release = 0, click = 0;
    // May be called for several buttons; their events then add up in the same three numbers.
    void watch(Button& b) {
        b.onPress.add([this] { ++press; });
        b.onRelease.add([this] { ++release; });
        b.onClick.add([this] { ++click; });
    }
};

TEST(UiSystem, PressOverOverlappingButtonsReachesOnlyTheTopmostActiveOne) {
    Screen s;
    // The two squares overlap: this one covers 50 to 150 on both axes and the next 70 to 170, so a
    // tap at 130 lies in both.
    Button& under = s.button("under", {100, 100}, {100, 100});
    Button& over = s.button("over", {120, 120}, {100, 100});
    Counts u, o;
    u.watch(under);
    o.watch(over);

    s.tap({130, 130});
    EXPECT_EQ(o.click, 1) << "later in hierarchy order is on top";
    EXPECT_EQ(u.press + u.release + u.click, 0);

    // Draw order is compared before hierarchy order: 1 lifts the earlier button above the later
    // one, which was left at its default.
    under.setDrawOrder(1);
    s.tap({130, 130});
    EXPECT_EQ(u.click, 1) << "a higher draw order lifts an element above";
    EXPECT_EQ(o.click, 1);

    under.object().setActive(false);
    s.tap({130, 130});
    EXPECT_EQ(o.click, 2) << "a hidden button takes nothing";
    EXPECT_EQ(u.click, 1);

    // The point 60 lies inside the hidden button (50 to 150) but outside the visible one (70 to
    // 170), so the visible one's count must not move.
    s.tap({60, 60});
    EXPECT_EQ(o.click, 2);
}

TEST(UiSystem, ClickIsPressAndReleaseOverTheSameButton) {
    Screen s;
    Button& a = s.button("a", {100, 100}, {100, 100});
    Button& b = s.button("b", {300, 100}, {100, 100});
    Counts ca, cb;
    ca.watch(a);
    cb.watch(b);

    // The press is tied to pointer 0 and button a. Moving to 300 puts the pointer over b, yet b
    // gets no press, release or click, because a gesture belongs to the button it started on.
    s.ui.pointerDown(0, {100, 100});
    EXPECT_TRUE(a.pressed());
    EXPECT_EQ(ca.press, 1);
    s.ui.pointerMove(0, {300, 100});
    s.ui.pointerUp(0, {300, 100});
    EXPECT_FALSE(a.pressed());
    EXPECT_EQ(ca.release, 1) << "the release goes to the pressed button";
    EXPECT_EQ(ca.click, 0) << "but it is no click away from it";
    EXPECT_EQ(cb.press + cb.release + cb.click, 0);

    // Two fingers hold two buttons (race and steer) and let go independently.
    s.ui.pointerDown(1, {100, 100});
    // The ids keep the two presses apart: lifting pointer 1 ends the hold on a and leaves b held
    // by pointer 2. Both lift over their own button, so each gets its click.
    s.ui.pointerDown(2, {300, 100});
    s.ui.pointerUp(1, {100, 100});
    EXPECT_FALSE(a.pressed());
    EXPECT_TRUE(b.pressed());
    s.ui.pointerUp(2, {300, 100});
    EXPECT_EQ(ca.click, 1);
    EXPECT_EQ(cb.click, 1);
}

TEST(UiSystem, LabelsLetPressesThroughAndPanelsBlockThem) {
    Screen s;
    // Covers x 50 to 150 and y 75 to 125. The label fills the same area and the icon covers x 70
    // to 90, y 90 to 110, so every point pressed below also lies on a child of the button.
    Button& b = s.button("btn", {100, 100}, {100, 50});
    auto& label = s.engine.createObject("label", &b.object()).addComponent<UiText>();
    label.setRect({100, 100}, {100, 50});
    label.setText("PLAY");
    auto& icon = s.engine.createObject("icon", &b.object()).addComponent<Image>();
    icon.setRect({80, 100}, {20, 20});
    Counts c;
    c.watch(b);

    // At x 120 the point is on the label and beside the icon. The label is no raycast target, so
    // the button is hit directly; this is the first of the two clicks counted below.
    s.tap({120, 100});
    s.ui.pointerDown(0, {80, 100});  // on the icon: the button's child passes it up
    s.ui.pointerUp(0, {120, 110});   // released on the button's body: same button, a click
    EXPECT_EQ(c.click, 2);

    // A root object created after the button, so it comes later in hierarchy order and covers the
    // whole 1280 by 720 area. It has no button above it to pass the press to, so the press ends
    // there.
    auto& panel = s.engine.createObject("pause").addComponent<Image>();
    panel.setRect({640, 360}, {1280, 720});
    s.tap({120, 100});
    EXPECT_EQ(c.click, 2) << "a panel on top blocks the button below";
    // The panel stays active and in place; giving up its role as a raycast target is enough to let
    // the tap reach the button again.
    panel.setRaycastTarget(false);
    s.tap({120, 100});
    EXPECT_EQ(c.click, 3);
}

TEST(UiSystem, NotInteractableButtonBlocksButRunsNothing) {
    Screen s;
    Button& under = s.button("under", {100, 100}, {100, 100});
    Button& over = s.button("over", {100, 100}, {100, 100});
    Counts u, o;
    u.watch(under);
    o.watch(over);
    // Being locked does not take the button out of the hit test. Were it skipped, the tap would
    // fall through to the button with the same rectangle below it and trigger something the player
    // cannot see.
    over.setInteractable(false);
    s.tap({100, 100});
    EXPECT_EQ(o.press + o.click, 0);
    EXPECT_EQ(u.press + u.click, 0);
    EXPECT_FALSE(over.pressed());
}

TEST(UiSystem, AButtonThatHidesOrLocksWhileHeldIsReleasedOnceAndNeverClicks) {
    // A horn or a pedal held while its controls go away must come up, as if the finger lifted.
    struct Case {
        // Label for SCOPED_TRACE, so that a failure tells which way of going away it belongs to.
        const char* how;
        // Plain function pointers suffice because the lambdas capture nothing; the button and its
        // parent group are passed in, and a row uses whichever it acts on. The second function
        // undoes the first.
        void (*away)(Button&, SceneObject&);
        void (*back)(Button&, SceneObject&);
    };
    const Case cases[] = {
        {"hidden", [](Button& b, SceneObject&) { b.object().setActive(false); },
         [](Button& b, SceneObject&) { b.object().setActive(true); }},
        {"its group hidden", [](Button&, SceneObject& group) { group.setActive(false); },
         [](Button&, SceneObject& group) { group.setActive(true); }},
        {"made not interactable", [](Button& b, SceneObject&) { b.setInteractable(false); },
         [](Button& b, SceneObject&) { b.setInteractable(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Screen s;
        SceneObject& group = s.engine.createObject("controls");
        Button& b = s.button("horn", {100, 100}, {100, 100}, &group);
        Counts n;
        n.watch(b);
        s.ui.pointerDown(0, {100, 100});
        // The release must run inside this call, since no frame is advanced before the checks.
        // Hiding the group counts as well: the button's own active flag is untouched, but it is no
        // longer active in the hierarchy.
        c.away(b, group);
        EXPECT_FALSE(b.pressed());
        EXPECT_EQ(n.release, 1) << "let go the moment it went away";
        // The button is restored before the finger lifts, so the pointer is again over a live,
        // usable button. That still gives neither a second release nor a click, because the hold
        // ended when the button went away.
        c.back(b, group);
        s.ui.pointerUp(0, {100, 100});
        EXPECT_EQ(n.press, 1);
        EXPECT_EQ(n.release, 1) << "the finger's own release finds nothing held";
        EXPECT_EQ(n.click, 0);
        // A button hidden while not held runs nothing.
        c.away(b, group);
        c.back(b, group);
        EXPECT_EQ(n.release, 1);
    }
}

TEST(UiSystem, AButtonDestroyedWhileHeldGoesWithoutRunningItsHandlers) {
    // Whatever its release handlers reach may be going with the same scene (or the engine).
    auto counts = std::make_unique<Counts>();
    {
        Screen s;
        Button& b = s.button("horn", {100, 100}, {100, 100});
        counts->watch(b);
        s.ui.pointerDown(0, {100, 100});
        s.engine.destroy(b.object());
        // Gives the engine a frame to finish the removal. From here on the reference to the button
        // must not be used; the late pointerUp has to cope with a target that no longer exists.
        advanceFrames(s.engine, 1);
        EXPECT_EQ(counts->release + counts->click, 0);
        s.ui.pointerUp(0, {100, 100});
        EXPECT_EQ(counts->release + counts->click, 0);

        s.button("pedal", {300, 100}, {100, 100});
        Button& held = *s.engine.find("pedal")->getComponent<Button>();
        counts->watch(held);
        // Left held on purpose, so the end of the block tears down the UI and the engine with a
        // press still open.
        s.ui.pointerDown(1, {300, 100});
    }
    // The engine went with the pedal held: no handler ran during its teardown.
    EXPECT_EQ(counts->release + counts->click, 0);
    // One press from each button, which shows that the handlers were connected and that the zeros
    // above mean something.
    EXPECT_EQ(counts->press, 2);
}

TEST(UiSystem, SecondPressWithoutReleaseLetsGoOfTheFirstWithoutAClick) {
    // A touch cancelled by the system or a mouse released outside the window: no release came.
    Screen s;
    Button& first = s.button("brake", {100, 100}, {100, 100});
    Button& second = s.button("horn", {400, 100}, {100, 100});
    Counts f, g;
    f.watch(first);
    g.watch(second);
    s.ui.pointerDown(0, {100, 100});
    // The pointer's last known position is still over the first button (50 to 150). Treating the
    // missing release as a lift at that position would count as a click, which is what must not
    // happen.
    s.ui.pointerMove(0, {110, 100});
    // The same id goes down again, so the old hold is closed before the new one opens. The first
    // button gets its release and the second its press within this one call.
    s.ui.pointerDown(0, {400, 100});
    EXPECT_EQ(f.release, 1);
    EXPECT_EQ(f.click, 0) << "the player never let go over it";
    EXPECT_FALSE(first.pressed());
    EXPECT_EQ(g.press, 1);
    EXPECT_TRUE(second.pressed());
    s.ui.pointerUp(0, {400, 100});
    EXPECT_EQ(g.click, 1);
    EXPECT_EQ(f.release, 1);
}

TEST(UiSystem, GoingToTheBackgroundReleasesEveryHeldControl) {
    Screen s;
    Button& gas = s.button("gas", {100, 100}, {100, 100});
    Button& brake = s.button("brake", {400, 100}, {100, 100});
    Counts a, b;
    a.watch(gas);
    b.watch(brake);
    s.ui.pointerDown(0, {100, 100});
    // The ids need not be consecutive: 0 and 3 are held together and both must be let go.
    s.ui.pointerDown(3, {400, 100});
    s.engine.setAppInBackground(true);
    // Checked with no frame in between: the pointers are dropped as part of going to the
    // background, when frames may stop coming.
    EXPECT_EQ(s.ui.pressedPointerCount(), 0u);
    EXPECT_FALSE(gas.pressed());
    EXPECT_FALSE(brake.pressed());
    EXPECT_EQ(a.release + b.release, 2);
    EXPECT_EQ(a.click + b.click, 0);
    // The releases that arrive late change nothing.
    s.engine.setAppInBackground(false);
    s.ui.pointerUp(0, {100, 100});
    s.ui.pointerUp(3, {400, 100});
    EXPECT_EQ(a.release + b.release, 2);
    EXPECT_EQ(a.click + b.click, 0);

    // A backend losing the input focus does the same.
    s.ui.pointerDown(1, {100, 100});
    // The second release of this button: one came from going to the background, one from here.
    s.ui.releaseAllPointers();
    EXPECT_FALSE(gas.pressed());
    EXPECT_EQ(a.release, 2);
}

TEST(UiSystem, HandlerThatHidesItsOwnPanelOnReleaseGetsNoClick) {
    Screen s;
    Button& b = s.button("ok", {100, 100}, {100, 100});
    int clicks = 0;
    // Release handlers run before the click is decided, and the button must still be active at
    // that point. A handler that closes its own panel therefore cancels the click of the same tap.
    b.onRelease.add([&] { b.object().setActive(false); });
    b.onClick.add([&] { ++clicks; });
    s.tap({100, 100});
    EXPECT_EQ(clicks, 0);
}

TEST(UiSystem, HitTestFollowsRotationScaleAndParents) {
    Screen s;
    auto& hud = s.engine.createObject("hud");
    hud.transform().setPosition({500, 300, 0});
    auto& bar = s.engine.createObject("bar", &hud).addComponent<Image>();
    // About its centre (600, 300) the bar covers x 500 to 700 and y 290 to 310, so (690, 305) is
    // inside and (600, 380) is not.
    bar.setSize({200, 20});
    bar.transform().setLocalPosition({100, 0, 0});  // centred at (600, 300) on screen
    EXPECT_EQ(s.ui.hitTest({690, 305}), &bar);
    EXPECT_EQ(s.ui.hitTest({600, 380}), nullptr);
    // Turned about its centre, the bar covers x 590 to 610 and y 200 to 400, so the two probe
    // points swap results.
    bar.transform().setLocalEulerAngles({0, 0, 90});  // upright now
    EXPECT_EQ(s.ui.hitTest({690, 305}), nullptr);
    EXPECT_EQ(s.ui.hitTest({600, 380}), &bar);
    // Half size leaves y 250 to 350 of the upright bar: 380 now misses and 340 hits.
    bar.transform().setLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(s.ui.hitTest({600, 380}), nullptr);
    EXPECT_EQ(s.ui.hitTest({600, 340}), &bar);
}

TEST(UiSystem, ScreenCornersOfATurnedRectangleGoCounterClockwise) {
    Screen s;
    auto& wheel = s.engine.createObject("wheel").addComponent<Image>();
    wheel.setRect({200, 100}, {40, 20});
    wheel.transform().setLocalEulerAngles({0, 0, 90});
    const auto corners = wheel.screenCorners();
    // The bottom-left corner (-20, -10) turned a quarter counter-clockwise is (10, -20).
    EXPECT_NEAR(corners[0].x, 210, 1e-3f);
    EXPECT_NEAR(corners[0].y, 80, 1e-3f);
    EXPECT_NEAR(wheel.screenCenter().x, 200, 1e-3f);
    EXPECT_NEAR(wheel.screenCenter().y, 100, 1e-3f);
}

TEST(UiSystem, PointerEventsGivePositionsForPressDragAndRelease) {
    Screen s;
    auto& wheelObj = s.engine.createObject("wheel");
    wheelObj.addComponent<Image>().setRect({200, 200}, {200, 200});
    // Sits on the same object as the Image, which supplies the rectangle that is hit, 100 to 300
    // on both axes.
    auto& events = wheelObj.addComponent<PointerEvents>();
    std::vector<std::string> seen;
    events.onDown.add(
        [&](const PointerEvent& e) { seen.push_back("down " + std::to_string(int(e.position.x))); });
    // The delta counts from the previous pointer position, not from the press: 250 to 270 gives
    // 20, then 270 to 400 gives 130.
    events.onDrag.add([&](const PointerEvent& e) {
        seen.push_back("drag " + std::to_string(int(e.position.x)) + " d" + std::to_string(int(e.delta.x)));
    });
    // Records where the gesture began, so the expected text is 250 although the finger lifts at
    // 400.
    events.onUp.add(
        [&](const PointerEvent& e) { seen.push_back("up " + std::to_string(int(e.pressPosition.x))); });
    s.ui.pointerDown(3, {250, 200});
    s.ui.pointerMove(3, {270, 200});
    s.ui.pointerMove(3, {400, 200});  // off the wheel: still its drag
    s.ui.pointerUp(3, {400, 200});
    s.ui.pointerMove(3, {250, 200});  // no longer pressed
    EXPECT_EQ(seen, (std::vector<std::string>{"down 250", "drag 270 d20", "drag 400 d130", "up 250"}));
}

TEST(UiSystem, ToastShowsForItsSecondsOfRealTimeEvenWhilePaused) {
    Screen s;
    // Has to come before screenPoint, which turns fractions into positions on this size: (1, 0.5)
    // becomes (1280, 360).
    s.ui.setScreenSize({1280, 720});
    s.engine.setTimeScale(0);
    s.ui.showToast("Video Not Available", 1.5f, s.ui.screenPoint(1, 0.5f));
    EXPECT_TRUE(s.ui.toast().visible());
    EXPECT_EQ(s.ui.toast().text(), "Video Not Available");
    EXPECT_EQ(s.ui.toast().position(), (Vector2{1280, 360}));
    // At 50 frames a second, 70 frames are 1.4 s, just short of the 1.5 s asked for; ten more make
    // 1.6 s. The time scale of 0 must not hold the countdown.
    advanceFrames(s.engine, 70);
    EXPECT_TRUE(s.ui.toast().visible());
    advanceFrames(s.engine, 10);
    EXPECT_FALSE(s.ui.toast().visible());
    EXPECT_FLOAT_EQ(s.ui.toast().remaining(), 0);

    s.ui.showToast("Network Error...", 3, s.ui.screenPoint(0.5f, 0.2f));
    s.ui.showToast("Video Not Available", 1.5f, s.ui.screenPoint(1, 0.5f));
    EXPECT_EQ(s.ui.toast().text(), "Video Not Available") << "a new message replaces the old";
}

}  // namespace
}  // namespace br
