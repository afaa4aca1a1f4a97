/*
 * Checks delayed calls and routines against the engine's clock. A test schedules work through a
 * component, steps the engine by frames and reads a journal of what has run. Game time follows the
 * time scale while real time does not. Both kinds of work belong to a scene object but end by
 * different rules: a delayed call survives its object being switched off, a routine does not, and
 * destroying the object ends both.
 */
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scheduler.h"
#include "support/Advance.h"
#include "support/Recorder.h"

using br::Engine;
using br::SceneObject;
using br::test::advance;
using br::test::advanceFrames;
using br::test::only;
using br::test::Recorder;
using Journal = std::vector<std::string>;

namespace {

// Most checks here run frames of 0.1 s, a step that makes the deadlines fall on frame ends.
constexpr double kStep = 0.1;

}  // namespace

TEST(ScheduledCall, RunsAfterItsGameSecondsEvenIfTheObjectWasSwitchedOff) {
    Journal journal;  // outlives the engine, whose teardown still reports
    Engine engine;
    SceneObject& o = engine.createObject("o");
    auto& rec = o.addComponent<Recorder>(journal);
    rec.invoke("Ping", 1.0);
    EXPECT_TRUE(rec.isInvoking("Ping"));
    // 0.5 and then 0.4 leave the clock at 0.9 s, short of the 1.0 asked for; the 0.2 that follows
    // carries it past the deadline while the object is still off.
    advance(engine, 0.5, kStep);
    o.setActive(false);
    advance(engine, 0.4, kStep);
    EXPECT_EQ(only(journal, "Ping"), Journal{});
    advance(engine, 0.2, kStep);
    EXPECT_EQ(only(journal, "Ping"), Journal{"o:Ping"});
    EXPECT_FALSE(rec.isInvoking("Ping"));
}

TEST(ScheduledCall, IsDroppedWhenTheObjectIsDestroyed) {
    Journal journal;  // outlives the engine, whose teardown still reports
    Engine engine;
    SceneObject& o = engine.createObject("o");
    o.addComponent<Recorder>(journal).invoke("Ping", 0.5);
    // The object goes at the end of a frame, long before the call is due at 0.5 s. The pending
    // count of 0 shows that the entry itself was removed, not just passed over.
    engine.destroy(o);
    advance(engine, 1.0, kStep);
    EXPECT_EQ(only(journal, "Ping"), Journal{});
    EXPECT_EQ(engine.scheduler().pendingInvokes(), 0u);
}

TEST(ScheduledCall, FollowsGameTimeSoItWaitsWhileTheGameIsFrozen) {
    Journal journal;  // outlives the engine, whose teardown still reports
    Engine engine;
    engine.createObject("o").addComponent<Recorder>(journal).invoke("Ping", 1.0);
    engine.setTimeScale(0);
    advance(engine, 3.0, kStep);
    EXPECT_EQ(only(journal, "Ping"), Journal{});
    engine.setTimeScale(2);
    // The 3 s at scale 0 added nothing to the wait. At scale 2, half a real second is 1.0 s of
    // game time, which is exactly the delay.
    advance(engine, 0.5, kStep);
    EXPECT_EQ(only(journal, "Ping"), Journal{"o:Ping"});
}

TEST(ScheduledCall, UnknownNameIsALoggedErrorNotACrash) {
    Journal journal;  // outlives the engine, whose teardown still reports
    Engine engine;
    auto& rec = engine.createObject("o").addComponent<Recorder>(journal);
    br::LogCapture log;
    rec.invoke("ping", 0.1);  // names are exact: "Ping" is listed, "ping" is not
    advance(engine, 0.5, kStep);
    EXPECT_TRUE(log.contains(br::LogLevel::Error, "ping"));
    EXPECT_EQ(only(journal, "Ping"), Journal{});
    // callMethod tells its caller by the return value whether the name was found.
    EXPECT_FALSE(rec.callMethod("Nope"));
    EXPECT_TRUE(rec.callMethod("Ping"));
}

TEST(ScheduledCall, CancelledCallsDoNotRun) {
    Journal journal;  // outlives the engine, whose teardown still reports
    Engine engine;
    auto& rec = engine.createObject("o").addComponent<Recorder>(journal);
    rec.invoke("Ping", 0.2);
    rec.invoke("Ping", 0.3);
    // One cancel drops both pending calls of that name.
    rec.cancelInvoke("Ping");
    advance(engine, 1.0, kStep);
    EXPECT_EQ(only(journal, "Ping"), Journal{});
}

namespace {

// A component whose routines write what they reach into a journal.
struct Waiter : br::Component {
    // This journal dies with the component, so a test that destroys the object has to check the
    // scheduler's count of routines instead.
    Journal log;
    // The tag is taken by value because a coroutine keeps copies of such parameters in its own
    // frame. A reference to a temporary string would dangle after the first wait.
    br::Routine gameWait(double s, std::string tag) {
        co_await br::WaitSeconds{s};
        log.push_back(tag);
    }
    br::Routine realWait(double s, std::string tag) {
        co_await br::WaitRealSeconds{s};
        log.push_back(tag);
    }
    br::Routine inner() {
        log.push_back("inner-start");
        co_await br::NextFrame{};
        log.push_back("inner-end");
    }
    br::Routine outer() {
        log.push_back("outer-start");
        // The outer routine stays suspended here until inner() has finished, even though inner()
        // itself waits for a frame.
        co_await inner();
        log.push_back("outer-end");
    }
    br::Routine ticker() {
        // There is no end condition: a ticker runs until something outside stops it, so a running
        // count of 0 proves that it was stopped.
        for (int i = 0;; ++i) {
            log.push_back("tick" + std::to_string(i));
            co_await br::NextFrame{};
        }
    }
};

}  // namespace

TEST(Routine, AtTimeScaleZeroGameWaitsStopAndRealWaitsGoOn) {
    Engine engine;
    auto& w = engine.createObject("w").addComponent<Waiter>();
    engine.setTimeScale(0);
    w.startRoutine(w.gameWait(0.5, "game"));
    w.startRoutine(w.realWait(0.5, "real"));
    advance(engine, 1.0, kStep);
    EXPECT_EQ(w.log, Journal{"real"});
    engine.setTimeScale(1);
    // Another 0.6 s of game time covers the full 0.5 s, since none of the frozen second counted.
    advance(engine, 0.6, kStep);
    EXPECT_EQ(w.log, (Journal{"real", "game"}));
}

TEST(Routine, TinyRealWaitResumesOnTheNextFrameNotTheSameOne) {
    Engine engine;
    auto& w = engine.createObject("w").addComponent<Waiter>();
    // This frame comes before the start and must not count towards the wait. After it, 0.001 s is
    // short of 0.005 and 0.021 s is enough.
    engine.frame(0.02);
    w.startRoutine(w.realWait(0.005, "done"));
    EXPECT_TRUE(w.log.empty());
    engine.frame(0.001);  // less real time than asked for: still waiting
    EXPECT_TRUE(w.log.empty());
    engine.frame(0.02);
    EXPECT_EQ(w.log, Journal{"done"});
}

TEST(Routine, AwaitingAnotherRoutineRunsItToItsEnd) {
    Engine engine;
    auto& w = engine.createObject("w").addComponent<Waiter>();
    w.startRoutine(w.outer());
    EXPECT_EQ(w.log, (Journal{"outer-start", "inner-start"}));  // runs at once up to its first wait
    engine.frame(0.02);
    EXPECT_EQ(w.log, (Journal{"outer-start", "inner-start", "inner-end", "outer-end"}));
    EXPECT_EQ(engine.scheduler().runningRoutines(), 0u);
}

TEST(Routine, SeveralRunSideBySideAndStopWhenTheObjectIsSwitchedOff) {
    Engine engine;
    SceneObject& o = engine.createObject("w");
    auto& w = o.addComponent<Waiter>();
    w.startRoutine(w.ticker());
    // Two frames of 0.02 s make 0.04 s, so this wait is still open when the object goes off. The
    // ticker wrote tick0 at its start and one more per frame. Switching the object on again
    // revives neither routine.
    w.startRoutine(w.gameWait(0.05, "late"));
    engine.frame(0.02);
    engine.frame(0.02);
    o.setActive(false);
    engine.frame(0.02);
    engine.frame(0.02);
    o.setActive(true);
    engine.frame(0.02);
    EXPECT_EQ(w.log, (Journal{"tick0", "tick1", "tick2"}));
    EXPECT_EQ(engine.scheduler().runningRoutines(), 0u);
}

TEST(Routine, DisablingTheComponentAloneDoesNotStopIt) {
    Engine engine;
    auto& w = engine.createObject("w").addComponent<Waiter>();
    w.startRoutine(w.gameWait(0.05, "done"));
    // The object stays active, and that is what a routine depends on; the component's own flag
    // does not matter to it.
    w.setEnabled(false);
    advance(engine, 0.1);
    EXPECT_EQ(w.log, Journal{"done"});
}

TEST(Routine, StoppedByIdOrByDestroyingTheObject) {
    Engine engine;
    SceneObject& o = engine.createObject("w");
    auto& w = o.addComponent<Waiter>();
    br::RoutineId a = w.startRoutine(w.gameWait(0.05, "a"));
    w.startRoutine(w.gameWait(0.05, "b"));
    // Both waits are equally long, so a journal with "b" alone shows that the id picked out one
    // routine and left the other running.
    w.stopRoutine(a);
    advance(engine, 0.1);
    EXPECT_EQ(w.log, Journal{"b"});

    auto& other = engine.createObject("other").addComponent<Waiter>();
    other.startRoutine(other.ticker());
    engine.destroy(other.object());
    // The destroyed object goes at the end of this frame, so `other` must not be used from here
    // on.
    engine.frame(0.02);
    engine.frame(0.02);
    EXPECT_EQ(engine.scheduler().runningRoutines(), 0u);
}

TEST(Routine, CannotStartOnAnInactiveObject) {
    Engine engine;
    SceneObject& o = engine.createObject("w");
    auto& w = o.addComponent<Waiter>();
    o.setActive(false);
    br::LogCapture log;
    // Calling ticker() creates the routine without running its body, or "tick0" would be in the
    // journal. A refused start returns the id 0.
    EXPECT_EQ(w.startRoutine(w.ticker()), 0u);
    EXPECT_TRUE(w.log.empty());
    EXPECT_TRUE(log.contains(br::LogLevel::Error, "not active"));
}

TEST(Routine, ARoutineThatSwitchesItsOwnObjectOffEndsCleanly) {
    struct SelfOff : br::Component {
        int after = 0;
        br::Routine run() {
            co_await br::NextFrame{};
            // The routine is being run at this moment, so stopping it has to wait until it
            // suspends again; its frame cannot be freed under it.
            object().setActive(false);
            ++after;  // the code up to the next wait still runs
            co_await br::NextFrame{};
            ++after;
        }
    };
    Engine engine;
    auto& s = engine.createObject("s").addComponent<SelfOff>();
    s.startRoutine(s.run());
    // The first of the four frames resumes the routine; the other three would reach the second
    // increment if it were still scheduled.
    advanceFrames(engine, 4);
    EXPECT_EQ(s.after, 1);
    EXPECT_EQ(engine.scheduler().runningRoutines(), 0u);
}
