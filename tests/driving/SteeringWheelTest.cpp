#include <gtest/gtest.h>

#include "driving/SteeringWheel.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"
#include "support/Advance.h"

using namespace br;
using br::test::advanceFrames;

namespace {

// A 200-unit wheel centred at (300, 200) on a 1280x720 screen, driven through real pointer events.
struct Wheel : ::testing::Test {
    Engine engine;
    UiSystem ui{engine};
    SceneObject& graphic = engine.createObject("WheelImage");
    Image& image = graphic.addComponent<Image>();
    SteeringWheel& wheel = engine.createObject("Wheel").addComponent<SteeringWheel>();

    void SetUp() override {
        image.setRect({300, 200}, {200, 200});
        wheel.UI_Element = &image;
        engine.frame(1.0 / 60);  // first frame: the wheel hooks its graphic
    }
    // Presses at the top of the wheel and drags around to `degrees` clockwise, then optionally lets go.
    void turn(float degrees, bool release) {
        Vector2 c{300, 200};
        auto at = [&](float deg) {
            float r = deg * Mathf::kDeg2Rad;
            return c + Vector2(std::sin(r), std::cos(r)) * 80.0f;
        };
        ui.pointerDown(0, at(1));
        for (float d = 1; d <= degrees; d += 5)
            ui.pointerMove(0, at(d));
        ui.pointerMove(0, at(degrees));
        if (release) ui.pointerUp(0, at(degrees));
    }
};

}  // namespace

TEST_F(Wheel, CentreComesFromTheWheelRectangle) {
    EXPECT_FLOAT_EQ(wheel.centerPoint.x, 300);
    EXPECT_FLOAT_EQ(wheel.centerPoint.y, 200);
    EXPECT_EQ(wheel.rectT.get(), &image);
}

TEST_F(Wheel, DraggingClockwiseTurnsRightAndStopsAtTheMaximum) {
    turn(30, false);
    EXPECT_TRUE(wheel.wheelBeingHeld);
    EXPECT_NEAR(wheel.GetAngle(), 29, 0.5f);
    EXPECT_NEAR(wheel.GetClampedValue(), 29.0f / 50, 0.01f);
    turn(120, false);
    EXPECT_FLOAT_EQ(wheel.GetAngle(), 50);
    EXPECT_FLOAT_EQ(wheel.GetClampedValue(), 1);
}

TEST_F(Wheel, ReleasedFromFiftyItIsBackAtZeroAfterAQuarterSecond) {
    turn(120, true);
    EXPECT_FALSE(wheel.wheelBeingHeld);
    EXPECT_FLOAT_EQ(wheel.GetAngle(), 50);
    advanceFrames(engine, 12);
    EXPECT_GT(wheel.GetAngle(), 0);
    engine.frame(0.02);
    engine.frame(0.02);
    EXPECT_FLOAT_EQ(wheel.GetAngle(), 0);
    // The graphic shows the turn as a clockwise (negative z) rotation.
    EXPECT_NEAR(image.transform().localEulerAngles().z, 0, 1e-3f);
}

TEST_F(Wheel, TheGraphicTurnsClockwiseWithThePositiveAngle) {
    turn(20, false);
    engine.frame(0.02);
    EXPECT_NEAR(image.transform().localEulerAngles().z, 360 - wheel.GetAngle(), 1e-2f);
}

TEST_F(Wheel, TouchesNearTheCentreUpdateTheReferenceButDoNotTurn) {
    PointerEvent e;
    e.position = {300, 300};  // straight up, 100 away
    wheel.PressEvent(e);
    e.position = {310, 200};  // 10 right of the centre: inside the dead radius, finger angle 90
    wheel.DragEvent(e);
    EXPECT_FLOAT_EQ(wheel.wheelAngle, 0);
    EXPECT_FLOAT_EQ(wheel.wheelPrevAngle, 90);
}
