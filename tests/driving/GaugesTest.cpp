#include <gtest/gtest.h>

#include <string>

#include "driving/SpeedoMeterWorking.h"
#include "driving/TimerController.h"
#include "gameplay/GameManager.h"
#include "platform/PlatformServices.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiText.h"
#include "support/Advance.h"
#include "support/SceneFixture.h"

using namespace br;

namespace {

// A free-flying body carrying the speedometer, with its needle and read-out.
struct Speedo {
    Engine engine;
    PlatformServices services{engine};
    Rigidbody* body = nullptr;
    SpeedoMeterWorking* meter = nullptr;
    Image* needle = nullptr;
    UiText* text = nullptr;

    Speedo() {
        SceneObject& bus = engine.createObject("Bus");
        body = &bus.addComponent<Rigidbody>();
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
        panel->setActive(false);
        timer = &engine.createObject("Timer").addComponent<TimerController>();
        timer->TimerObject = panel;
        timer->TimerText = label;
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
    timer->time = 0.03f;
    game.advanceFrames(1);
    EXPECT_EQ(timer->TimerText->text(), "00:00");
    EXPECT_FALSE(gm.adShow);
    game.advanceFrames(1);  // drops below zero: shown once more, and nothing ends
    EXPECT_EQ(timer->TimerText->text(), "00:00");
    EXPECT_TRUE(timer->TimerObject->activeSelf());
    EXPECT_FALSE(gm.MissionFailPanel->activeSelf());
    EXPECT_FALSE(gm.adShow);
    game.advanceFrames(1);
    EXPECT_FALSE(timer->TimerObject->activeSelf());
    game.advanceFrames(5);
    EXPECT_FALSE(timer->TimerObject->activeSelf());
    EXPECT_FALSE(gm.MissionFailPanel->activeSelf());
}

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

TEST(LevelTimer, StandsStillWhileTheObjectiveIsUpAndSitsClearOfTheTopOfTheScreen) {
    test::SceneFixture game;
    GameManager& gm = game.loadGameplay(2, 0);
    TimerController* timer = TimerController::instance.get();
    ASSERT_NE(timer, nullptr);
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
        SceneObject* o = game.find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->getComponent<UiElement>()->laidOutRect() : ScreenRect{};
    };
    const ScreenRect box = rect("TimerPanel");
    ASSERT_GT(box.size.x, 0) << "laid out";
    for (const char* other : {"Hint", "LevelNo", "PauseBtn", "HelpBtn", "CameraBtn", "HornBtn", "RadioBtn"})
        EXPECT_FALSE(box.overlaps(rect(other))) << other;
    const float middle = 640;
    EXPECT_TRUE(box.max().x < middle - 150 || box.min.x > middle + 150) << "out of the top middle";
}
