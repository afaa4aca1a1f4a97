/*
 * Checks the driving gauges: the speedometer's read-out and needle, the reversing signs and the
 * level countdown. The conversions and label rules run on small hand-built scenes, where velocity
 * and time can be set exactly. What depends on the HUD layout or on the level's flow runs in the
 * real gameplay scene. Both gauges work from game time, so a test sets a value, advances frames
 * and only then looks at the result.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/GamePlayScene.h"
#include "driving/LeftJoystickPlayerController.h"
#include "driving/ReverseIndicator.h"
#include "driving/SpeedoMeterWorking.h"
#include "driving/TimerController.h"
#include "gameplay/GameManager.h"
#include "platform/PlatformServices.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "support/Advance.h"
#include "support/DrawnRect.h"
#include "support/SceneFixture.h"

using namespace br;

namespace {

// A free-flying body carrying the speedometer, with its needle and read-out.
struct Speedo {
    // The services take the engine by reference, so the engine has to be declared before them.
    Engine engine;
    PlatformServices services{engine};
    Rigidbody* body = nullptr;
    SpeedoMeterWorking* meter = nullptr;
    Image* needle = nullptr;
    UiText* text = nullptr;

    Speedo() {
        SceneObject& bus = engine.createObject("Bus");
        body = &bus.addComponent<Rigidbody>();
        // The reading uses the whole velocity, vertical part included, so a falling body would
        // show more than the speed a test sets.
        body->setUseGravity(false);
        body->setAngularDrag(0);
        needle = &engine.createObject("Needle").addComponent<Image>();
        text = &engine.createObject("Speed").addComponent<UiText>();
        meter = &bus.addComponent<SpeedoMeterWorking>();
        meter->needleSprite = needle;
        meter->sppedText = text;
        test::advanceFrames(engine, 1);
    }
    // Needle turn, degrees clockwise.
    float needleClockwise() const {
        const float z = Quat::eulerAngles(needle->transform().localRotation()).z;
        // An angle may come back as 0 to 360 or with a sign: a clockwise turn of 36 degrees reads
        // as 324 or as -36, and both give 36. Turns past half a circle cannot be told from
        // anticlockwise ones, so the cases that use this stay below 180 km/h.
        return z > 180 ? 360 - z : -z;
    }
};

// A timer with its label and panel.
struct Countdown {
    Engine engine;
    TimerController* timer = nullptr;
    UiText* label = nullptr;
    SceneObject* panel = nullptr;

    Countdown(bool isTime, float seconds) {
        panel = &engine.createObject("TimerPanel");
        label = &engine.createObject("TimerText", panel).addComponent<UiText>();
        // Hidden at first, so a panel seen later was shown by the timer itself.
        panel->setActive(false);
        timer = &engine.createObject("Timer").addComponent<TimerController>();
        timer->TimerObject = panel;
        timer->TimerText = label;
        // These are set before the first frame runs, so the timer already has its mode and time
        // when it starts.
        timer->isTime = isTime;
        timer->time = seconds;
    }
};

}  // namespace

TEST(Speedometer, ReadsKilometresPerHourAndTurnsTheNeedleClockwise) {
    struct Case {
        Vector3 velocity;  // metres per second
        const char* readout;
        float kph;
    };
    // Speed is the length of the velocity in any direction: {3, 4, 0} is 5 m/s, so 18 km/h, and
    // driving backwards reads positive. The text drops the fraction, so 27.7 m/s shows "99", while
    // the needle and kph keep 99.72.
    const Case cases[] = {{{10, 0, 0}, "36", 36.0f},
                          {{0, 0, 27.7f}, "99", 99.72f},
                          {{0, 0, -10}, "36", 36.0f},
                          {{3, 4, 0}, "18", 18.0f},
                          {{0, 0, 0}, "0", 0.0f}};
    for (const Case& c : cases) {
        Speedo s;
        s.body->setVelocity(c.velocity);
        test::advance(s.engine, 0.06);
        EXPECT_EQ(s.text->text(), c.readout) << c.readout;
        EXPECT_NEAR(s.meter->kph, c.kph, 0.05f);
        EXPECT_NEAR(s.needleClockwise(), c.kph, 0.05f);
    }
}

TEST(Speedometer, ReadsTwentyTimesASecondOfGameTimeAndHoldsWhileFrozen) {
    Speedo s;
    s.body->setVelocity({10, 0, 0});
    // The first reading comes 0.05 s after the start.
    test::advance(s.engine, 0.02);
    EXPECT_EQ(s.text->text(), "");
    test::advance(s.engine, 0.04);
    EXPECT_EQ(s.text->text(), "36");
    // Readings are timed by game time, which stands still at scale 0. The new speed of 20 m/s must
    // stay unseen for the whole second and appear as 72 only once time runs again.
    s.engine.setTimeScale(0);
    s.body->setVelocity({20, 0, 0});
    test::advance(s.engine, 1.0);
    EXPECT_EQ(s.text->text(), "36");
    s.engine.setTimeScale(1);
    test::advance(s.engine, 0.1);
    EXPECT_EQ(s.text->text(), "72");
}

TEST(LevelTimer, LabelsMinutesAndRoundedSecondsNeverSixty) {
    // The whole time is rounded before it is split: the seconds never read 60.
    struct Case {
        float start;  // seconds; the first frame takes 0.02 off
        const char* label;
    };
    // For example, 59.72 becomes 59.7 after the first frame, rounds to 60 and reads "01:00".
    // Minutes do not roll over into hours: 7530 seconds are 125 minutes and 30 seconds.
    const Case cases[] = {{10.0f, "00:10"},  {59.72f, "01:00"}, {119.62f, "02:00"}, {59.42f, "00:59"},
                          {60.52f, "01:00"}, {180.3f, "03:00"}, {179.6f, "03:00"},  {7530.02f, "125:30"},
                          {61.02f, "01:01"}, {0.5f, "00:00"}};
    for (const Case& c : cases) {
        Countdown t(true, c.start);
        test::advanceFrames(t.engine, 1);
        EXPECT_EQ(t.label->text(), c.label) << c.start;
        EXPECT_TRUE(t.panel->activeSelf());
    }
}

TEST(LevelTimer, ALevelWithoutATimerNeverShowsThePanel) {
    Countdown t(false, 10);
    // Switched on first, so the test shows that the timer hides the panel rather than merely
    // leaving it hidden.
    t.panel->setActive(true);
    test::advance(t.engine, 1);
    EXPECT_FALSE(t.panel->activeSelf());
    EXPECT_EQ(t.label->text(), "");
}

TEST(LevelTimer, RunningOutShowsZeroOnceThenHidesAndTheLevelGoesOn) {
    test::SceneFixture game;
    GameManager& gm = game.loadGameplay(2, 0);
    TimerController* timer = TimerController::instance.get();
    ASSERT_NE(timer, nullptr);
    ASSERT_TRUE(timer->isTime);
    EXPECT_TRUE(timer->TimerObject->activeInHierarchy());
    gm.ObjectiveOkBtnClick();  // the countdown runs once the objective is read
    // This is more than one frame but less than two, so the first frame ends just above zero and
    // the second just below it.
    timer->time = 0.03f;
    game.advanceFrames(1);
    EXPECT_EQ(timer->TimerText->text(), "00:00");
    EXPECT_FALSE(gm.adShow);
    game.advanceFrames(1);  // drops below zero: shown once more, and nothing ends
    EXPECT_EQ(timer->TimerText->text(), "00:00");
    EXPECT_TRUE(timer->TimerObject->activeSelf());
    EXPECT_FALSE(gm.MissionFailPanel->activeSelf());
    EXPECT_FALSE(gm.adShow);
    // Hiding comes one frame after the time has dropped below zero, because that frame still draws
    // "00:00".
    game.advanceFrames(1);
    EXPECT_FALSE(timer->TimerObject->activeSelf());
    game.advanceFrames(5);
    EXPECT_FALSE(timer->TimerObject->activeSelf());
    EXPECT_FALSE(gm.MissionFailPanel->activeSelf());
}

// The panel exists on every one of these levels and is merely inactive on the untimed ones. The
// label can be compared with the full time because the countdown does not run before the objective
// is confirmed.
TEST(LevelTimer, OnlyTheTimedLevelsShowTheirCountdown) {
    struct Case {
        int level;
        bool timed;
        const char* firstLabel;
    };
    const Case cases[] = {
        {1, false, ""}, {2, true, "05:00"}, {3, false, ""}, {5, true, "06:00"}, {8, true, "07:00"}};
    for (const Case& c : cases) {
        test::SceneFixture game;
        game.loadGameplay(c.level, 0);
        SceneObject* panel = game.find("TimerPanel");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->activeInHierarchy(), c.timed) << c.level;
        if (c.timed) {
            EXPECT_EQ(game.find("TimerText")->getComponent<UiText>()->text(), c.firstLabel) << c.level;
        }
    }
}

namespace {

// Level 1 at the wheel, with the driving HUD up.
struct DrivingHud : test::SceneFixture {
    GameManager* gm = nullptr;
    SceneObject* bus = nullptr;
    Rigidbody* body = nullptr;

    DrivingHud() {
        gm = &loadGameplay(1, 0);
        auto* walker = gm->CharacterObj->getComponent<LeftJoystickPlayerController>();
        bus = gm->selectedVehicle.get();
        // The player boards first, through the bus's drive-in object, and confirms the objective
        // afterwards. The two frames that follow let the driving HUD come up before a test looks
        // at it.
        walker->getIn(*bus->findChild(LeftJoystickPlayerController::kDriveInTag));
        gm->ObjectiveOkBtnClick();
        advanceFrames(2);
        body = bus->getComponent<Rigidbody>();
    }
    // Rolls the bus at `metresPerSecond` along its own forward axis (negative: backwards) long
    // enough for a reading, and lays the HUD out.
    void roll(float metresPerSecond) {
        for (int i = 0; i < 4; ++i) {
            // The velocity is written again before each frame, since the simulation may change it
            // during the step and the bus would drift from the speed under test.
            body->setVelocity(bus->transform().forward() * metresPerSecond);
            advanceFrames(1);
        }
        UiSystem::of(engine)->layout();
    }
};

using test::drawnRect;

}  // namespace

// The HUD needle turns a degree per km/h without bound; however far round it has gone it stays
// on its panel and off the read-out under the dial.
TEST(Speedometer, TheHudNeedleStaysOnItsPanelAtEverySpeed) {
    DrivingHud hud;
    SpeedoMeterWorking& meter = *hud.bus->getComponent<SpeedoMeterWorking>();
    ASSERT_TRUE(meter.needleSprite && meter.sppedText);
    const UiElement& needle = *meter.needleSprite;
    const UiElement& readout = *meter.sppedText;
    const UiElement& panel = *needle.object().parent()->getComponent<UiElement>();
    // The needle's angle equals the speed, so the list covers the whole dial, and 400 km/h goes 40
    // degrees beyond a full turn.
    for (float kph : {0.0f, 20.0f, 45.0f, 60.0f, 90.0f, 120.0f, 180.0f, 225.0f, 270.0f, 330.0f, 400.0f}) {
        SCOPED_TRACE(kph);
        hud.roll(kph / 3.6f);
        // If the bus had lost speed, the needle would stand at another angle and the checks below
        // would say nothing about this one.
        ASSERT_NEAR(meter.kph, kph, 3.0f) << "the bus did not keep its speed";
        const ScreenRect drawn = drawnRect(needle);
        EXPECT_TRUE(drawnRect(panel).holds(drawn)) << "the needle sticks out of the panel";
        EXPECT_FALSE(drawn.overlaps(drawnRect(readout))) << "the needle crosses the read-out";
    }
}

// Going backwards the speedometer shows "R" beside the speed and the reverse button is lit;
// forwards, or standing, neither.
TEST(Speedometer, ReversingShowsRAndLightsTheReverseButton) {
    DrivingHud hud;
    SceneObject& mark = *hud.find("ReverseMark");
    const Button& reverse = *hud.find(GamePlayScene::kReverseButton)->getComponent<Button>();
    // Taken before the bus first rolls, as the colour the button must return to after each
    // reversing case.
    const Color unlit = reverse.color();
    struct Case {
        float metresPerSecond;
        bool reversing;
    };
    // The order switches back and forth so that both signs must also go out again. Rolling back at
    // 0.1 m/s still counts as standing. The read-out carries no sign: -3 m/s is 10.8 km/h and
    // shows "10".
    for (const Case c : {Case{0, false}, Case{-3, true}, Case{8, false}, Case{-0.1f, false}, Case{-6, true},
                         Case{0, false}}) {
        SCOPED_TRACE(c.metresPerSecond);
        hud.roll(c.metresPerSecond);
        EXPECT_EQ(mark.activeInHierarchy(), c.reversing);
        EXPECT_EQ(mark.getComponent<UiText>()->text(), "R");
        const Color shown = reverse.color();
        const Color wanted = c.reversing ? ReverseIndicator::kLit : unlit;
        EXPECT_NEAR(shown.r, wanted.r, 1e-3f);
        EXPECT_NEAR(shown.g, wanted.g, 1e-3f);
        EXPECT_NEAR(shown.b, wanted.b, 1e-3f);
        // The read-out stays the speed itself.
        EXPECT_EQ(hud.find("SpeedText")->getComponent<UiText>()->text(),
                  std::to_string(static_cast<int>(std::abs(c.metresPerSecond) * 3.6f + 0.01f)));
    }
}

TEST(LevelTimer, StandsStillWhileTheObjectiveIsUpAndSitsClearOfTheTopOfTheScreen) {
    test::SceneFixture game;
    GameManager& gm = game.loadGameplay(2, 0);
    TimerController* timer = TimerController::instance.get();
    ASSERT_NE(timer, nullptr);
    // Read from the level rather than written here, so the test holds for whatever time the level
    // grants.
    const float full = timer->time;
    game.advance(3);
    ASSERT_TRUE(gm.objectivePanel->activeInHierarchy());
    EXPECT_FLOAT_EQ(timer->time, full) << "the countdown waits for the objective's OK";
    EXPECT_EQ(timer->TimerText->text(), TimerController::label(full));
    gm.ObjectiveOkBtnClick();
    game.advance(1);
    EXPECT_NEAR(timer->time, full - 1, 0.05f);

    // Its box keeps off the on-foot hint, the top middle where the arrow over the bus door shows,
    // and the controls of the top-left corner.
    auto rect = [&](std::string_view name) {
        // A missing element is reported with EXPECT because ASSERT cannot be used in a lambda that
        // returns a value. The empty rectangle then lets the remaining names be checked.
        SceneObject* o = game.find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->getComponent<UiElement>()->laidOutRect() : ScreenRect{};
    };
    const ScreenRect box = rect("TimerPanel");
    // A box without width could pass the overlap checks below without proving anything.
    ASSERT_GT(box.size.x, 0) << "laid out";
    for (const char* other : {"Hint", "LevelNo", "PauseBtn", "HelpBtn", "CameraBtn", "HornBtn", "RadioBtn"})
        EXPECT_FALSE(box.overlaps(rect(other))) << other;
    // With 150 kept free on each side, the box must end left of 490 or begin right of 790.
    const float middle = 640;
    EXPECT_TRUE(box.max().x < middle - 150 || box.min.x > middle + 150) << "out of the top middle";
}
