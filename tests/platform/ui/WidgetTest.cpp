/*
 * Checks the value widgets on real engine objects, in two ways: setters called directly, and
 * pointer gestures sent through a UiSystem where the touch path matters. The value widgets clamp
 * what they are given, and the toggle and slider call their handlers on a real change alone. The
 * joystick and touch pad instead publish named axes in the UiSystem's shared VirtualAxes, the
 * joystick as the pointer moves and the pad once a frame.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/InputState.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/FilledImage.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/TouchPad.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

namespace br {
namespace {

TEST(Toggle, HandlersRunOnlyWhenTheValueChanges) {
    Engine engine;
    auto& t = engine.createObject("SoundToggle").addComponent<Toggle>();
    auto& tick = engine.createObject("tick", &t.object());
    // Attaching the checkmark brings it in line with the current value at once: the toggle starts
    // off, so the tick is hidden before any value is set.
    t.setCheckmark(&tick);
    EXPECT_FALSE(tick.activeSelf());
    std::vector<bool> calls;
    t.onValueChanged.add([&](bool on) { calls.push_back(on); });

    struct Case {
        bool set;
        // The whole history of calls so far, not the calls of this row, since the rows run in
        // order on one toggle. Setting false first, or true twice, adds nothing to it.
        std::vector<bool> after;
    };
    const Case cases[] = {{false, {}}, {true, {true}}, {true, {true}}, {false, {true, false}}};
    for (const Case& c : cases) {
        t.setIsOn(c.set);
        EXPECT_EQ(calls, c.after);
        EXPECT_EQ(tick.activeSelf(), c.set);
    }
    // The toggle was left off by the last row, so this is a real change, and yet the history stays
    // at two calls.
    t.setIsOnWithoutNotify(true);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_TRUE(t.isOn());
}

TEST(Toggle, TapFlipsItAndRunsTheHandler) {
    Engine engine;
    UiSystem ui(engine);
    auto& t = engine.createObject("MusicToggle").addComponent<Toggle>();
    t.setRect({50, 50}, {40, 40});
    // Starts it on without a call, so the single call counted below can come from the tap alone.
    t.setIsOnWithoutNotify(true);
    int calls = 0;
    t.onValueChanged.add([&](bool) { ++calls; });
    ui.pointerDown(0, {50, 50});
    ui.pointerUp(0, {50, 50});
    EXPECT_FALSE(t.isOn());
    EXPECT_EQ(calls, 1);
}

TEST(Slider, ValueStaysInRangeAndHandlersRunOnChange) {
    Engine engine;
    auto& s = engine.createObject("progress").addComponent<Slider>();
    s.setRange(0, 3);
    std::vector<float> seen;
    s.onValueChanged.add([&](float v) { seen.push_back(v); });
    // Values are clamped first and then compared: 1.5 is new, its repeat is not, 9 becomes 3 and
    // -1 becomes 0, which gives three calls carrying the clamped values.
    s.setValue(1.5f);
    s.setValue(1.5f);
    s.setValue(9);
    s.setValue(-1);
    EXPECT_EQ(seen, (std::vector<float>{1.5f, 3, 0}));
    EXPECT_FLOAT_EQ(s.normalizedValue(), 0);
    s.setValueWithoutNotify(2);
    EXPECT_FLOAT_EQ(s.value(), 2);
    EXPECT_EQ(seen.size(), 3u);
    s.setRange(0, 1);  // narrowing the range pulls the value in
    EXPECT_FLOAT_EQ(s.value(), 1);
}

TEST(Slider, DraggingSetsTheValueFromThePointerUnlessNotInteractable) {
    Engine engine;
    UiSystem ui(engine);
    auto& s = engine.createObject("volume").addComponent<Slider>();
    s.setRect({200, 100}, {200, 20});  // spans x 100..300
    s.setRange(0, 10);
    // The position along the width gives the value: (150 - 100) / 200 is 0.25, times 10 is 2.5.
    // The press alone sets it, without a drag.
    ui.pointerDown(0, {150, 100});
    EXPECT_FLOAT_EQ(s.value(), 2.5f);
    // Far right of the slider, but the drag still belongs to it and stops at the top of the range.
    ui.pointerMove(0, {500, 100});
    EXPECT_FLOAT_EQ(s.value(), 10);
    ui.pointerUp(0, {500, 100});
    s.setInteractable(false);
    // The left end would mean 0, so a value still at 10 shows that the locked slider ignored the
    // press.
    ui.pointerDown(0, {100, 100});
    EXPECT_FLOAT_EQ(s.value(), 10);
}

TEST(FilledImage, FillAmountIsClampedToZeroToOne) {
    Engine engine;
    auto& f = engine.createObject("fuelfill").addComponent<FilledImage>();
    // Pairs of input and stored amount. NaN compares false with both bounds, so a plain clamp
    // would let it through; it has to end as 0.
    const std::pair<float, float> cases[] = {{0.125f, 0.125f}, {-1, 0}, {1.5f, 1}, {NAN, 0}};
    for (auto [in, out] : cases) {
        f.setFillAmount(in);
        EXPECT_FLOAT_EQ(f.fillAmount(), out) << in;
    }
}

// A joystick centred at (200, 200) whose full deflection is 100 units from there. The members
// depend on their order: the stick is created from the engine, and the UiSystem is destroyed
// before the engine.
struct Stick {
    Engine engine;
    UiSystem ui{engine};
    OnScreenJoystick& stick = engine.createObject("leftJoystick").addComponent<OnScreenJoystick>();
    Stick() {
        stick.setRect({200, 200}, {200, 200});
        stick.setRadius(100);
        stick.horizontalAxis = "Horizontal";
        stick.verticalAxis = "Vertical";
    }
};

TEST(OnScreenJoystick, DragWithinItsRadiusMapsToAxesAndReleaseCentresIt) {
    Stick s;
    struct Case {
        Vector2 drag;
        Vector2 input;
    };
    // The offset from the centre is divided by the radius: (250 - 200) / 100 is 0.5. Offsets
    // longer than the radius are cut by length and not per axis, so (1, 1) becomes about (0.707,
    // 0.707) and a diagonal is no stronger than a straight push.
    const Case cases[] = {
        {{250, 200}, {0.5f, 0}},
        {{200, 100}, {0, -1}},
        {{500, 200}, {1, 0}},  // beyond the radius: full deflection, no more
        {{300, 300}, {0.70710678f, 0.70710678f}},
    };
    s.ui.pointerDown(0, {200, 200});
    EXPECT_TRUE(s.stick.held());
    for (const Case& c : cases) {
        s.ui.pointerMove(0, c.drag);
        EXPECT_NEAR(s.stick.input().x, c.input.x, 1e-5f);
        EXPECT_NEAR(s.stick.input().y, c.input.y, 1e-5f);
        EXPECT_FLOAT_EQ(s.ui.axes().get("Horizontal"), s.stick.input().x);
        EXPECT_FLOAT_EQ(s.ui.axes().get("Vertical"), s.stick.input().y);
    }
    s.ui.pointerUp(0, {300, 300});
    EXPECT_EQ(s.stick.input(), (Vector2{0, 0}));
    EXPECT_FLOAT_EQ(s.ui.axes().get("Horizontal"), 0);
}

TEST(OnScreenJoystick, SwitchedOffWhileHeldStopsSteering) {
    Stick s;
    // A press off the centre deflects at once: the offset is taken from the stick's centre, not
    // from where the finger landed, so x 300 is already full right.
    s.ui.pointerDown(0, {300, 200});
    EXPECT_FLOAT_EQ(s.ui.axes().get("Horizontal"), 1);
    s.stick.object().setActive(false);
    EXPECT_EQ(s.stick.input(), (Vector2{0, 0}));
    EXPECT_FLOAT_EQ(s.ui.axes().get("Horizontal"), 0);
    // The finger is still down and moves, but its hold ended with the stick, so the axis must stay
    // at zero.
    s.ui.pointerMove(0, {300, 200});
    EXPECT_FLOAT_EQ(s.ui.axes().get("Horizontal"), 0);
}

TEST(TouchPad, WritesEachFramesDragIntoTheAxesThenZero) {
    Engine engine;
    UiSystem ui(engine);
    auto& pad = engine.createObject("look").addComponent<TouchPad>();
    pad.setRect({640, 360}, {1280, 720});
    pad.sensitivity = 0.1f;
    ui.pointerDown(0, {600, 300});
    ui.pointerMove(0, {610, 300});
    // Two moves fall within one frame and must add up: (20, -5) in total, times 0.1 gives 2 and
    // -0.5. Keeping just the last move would give 1.
    ui.pointerMove(0, {620, 295});
    engine.frame(0.02);
    EXPECT_FLOAT_EQ(ui.axes().get(VirtualAxes::kHorizontal), 2);
    EXPECT_FLOAT_EQ(ui.axes().get(VirtualAxes::kVertical), -0.5f);
    // No move since the last frame, so the axis drops to zero although the finger is still down;
    // otherwise a resting finger would keep turning the view.
    engine.frame(0.02);
    EXPECT_FLOAT_EQ(ui.axes().get(VirtualAxes::kHorizontal), 0);
}

TEST(VirtualAxes, UnknownAxisReadsZeroAndNamesAreExact) {
    VirtualAxes axes;
    EXPECT_EQ(axes.get("Horizontal"), 0);
    axes.set("Horizontal", 0.3f);
    EXPECT_FLOAT_EQ(axes.get("Horizontal"), 0.3f);
    // Lookup is case-sensitive: the lower-case name is a different axis, which was never set and
    // reads zero.
    EXPECT_EQ(axes.get("horizontal"), 0);
    axes.set("", 1);
    EXPECT_EQ(axes.get(""), 0);
}

TEST(UiText, KeepsItsTextAndPassesPointersThrough) {
    Engine engine;
    auto& t = engine.createObject("fuelpercent").addComponent<UiText>();
    t.setText("12%");
    // Sizes below 1 are raised to 1.
    t.setFontSize(0);
    EXPECT_EQ(t.text(), "12%");
    EXPECT_EQ(t.fontSize(), 1);
    EXPECT_FALSE(t.raycastTarget());
}

}  // namespace
}  // namespace br
