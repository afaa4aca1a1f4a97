/*
 * Checks that a figure walks along a path's waypoints at a set speed, turns corners exactly, and
 * calls a named method on its own object when it reaches the end. A shared fixture holds an
 * engine, a four-waypoint path and a figure with a mover and an arrival counter. Tests configure
 * the mover, start it, advance time and compare the position with speed times time. At 2 m/s the
 * 10 m path takes 5 s, and the expected coordinates mostly follow from that.
 */
#include "platform/animation/PathMover.h"

#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "support/Advance.h"

namespace br {
namespace {

using test::advance;

// Counts arrivals at the end of a path, as a passenger's controller would sit down there.
class Sitter : public Component {
  public:
    int sits = 0;
    void SitNow() { ++sits; }
    // Listing SitNow here is what lets the mover call it from the string "SitNow"; a name that no
    // component lists ends in a warning instead.
    BR_METHODS(Sitter, SitNow)
};

// A square-ish path: 3 m north, 4 m east, 3 m south; 10 m in all.
struct Walk {
    // Must stay the first member: members are initialised in order of declaration, and the two
    // objects below are created through it.
    Engine engine;
    SceneObject& path = engine.createObject("path");
    SceneObject& figure = engine.createObject("figure");
    PathMover* mover = nullptr;
    Sitter* sitter = nullptr;

    Walk() {
        // The waypoints are children of the path object and are walked in the order they are
        // created, with indices 0 to 3.
        for (Vector3 p : {Vector3{0, 0, 0}, Vector3{0, 0, 3}, Vector3{4, 0, 3}, Vector3{4, 0, 0}})
            engine.createObject("wp", &path).transform().setPosition(p);
        sitter = &figure.addComponent<Sitter>();
        mover = &figure.addComponent<PathMover>();
        // Otherwise the mover would start by itself on the first frame, and tests could not choose
        // when the walk begins.
        mover->setStartOnFirstFrame(false);
        mover->setPath(&path);
        mover->setSpeed(2);
        mover->setEndMethod("SitNow");
    }
    Vector3 at() const { return figure.transform().position(); }
};

void expectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST(PathMover, WalksFourWaypointsInLengthOverSpeedAndCallsEndMethodOnce) {
    Walk w;
    w.mover->startMove();
    advance(w.engine, 4.9);
    EXPECT_TRUE(w.mover->isMoving());
    EXPECT_EQ(w.sitter->sits, 0);
    expectNear(w.at(), {4, 0, 0.2f});  // 9.8 m along: 0.2 m short of the last waypoint
    // 5.1 s would be 10.2 m, past the end, so the figure must stop exactly on the last waypoint.
    advance(w.engine, 0.2);
    EXPECT_FALSE(w.mover->isMoving());
    EXPECT_TRUE(w.mover->reachedEnd());
    EXPECT_EQ(w.mover->currentPoint(), 3);
    expectNear(w.at(), {4, 0, 0});
    // Standing at the end for another second must not call the end method again.
    advance(w.engine, 1);
    EXPECT_EQ(w.sitter->sits, 1);
}

TEST(PathMover, TurnsAroundCornersInOneFrameWithoutCuttingThem) {
    Walk w;
    w.mover->startMove();
    advance(w.engine, 1.4);  // 2.8 m along, 0.2 m short of the first corner
    expectNear(w.at(), {0, 0, 2.8f});
    // One 0.5 m step: 0.2 m to the corner, the other 0.3 m along the next leg.
    w.mover->setSpeed(5);
    // A single frame rather than advance, so that the whole 0.5 m falls into one step that crosses
    // the corner.
    w.engine.frame(0.1);
    expectNear(w.at(), {0.3f, 0, 3});
}

TEST(PathMover, FacesItsDirectionOfTravelAndStaysUpright) {
    Walk w;
    w.figure.transform().setPosition({0, 0, 0});
    w.mover->startMove();
    advance(w.engine, 0.5);
    expectNear(w.figure.transform().forward(), {0, 0, 1});
    // 2.5 s in all is 5 m: 3 m north and 2 m east.
    advance(w.engine, 2);  // now on the eastward leg
    expectNear(w.figure.transform().forward(), {1, 0, 0});
    expectNear(w.figure.transform().up(), {0, 1, 0});
}

TEST(PathMover, ReversedFromALaterWaypointWalksBackToTheStart) {
    Walk w;
    w.mover->startMove();
    advance(w.engine, 5.1);
    ASSERT_EQ(w.sitter->sits, 1);
    // As a seated passenger is sent out: reverse, from the waypoint before the seat.
    w.mover->setDirection(PathDirection::Reverse);
    // currentPoint is 3 at the seat, so the walk starts towards waypoint 2. Direction and start
    // point are set before startMove, and the figure covers the 3 m to that waypoint in 1.5 s.
    w.mover->setStartPoint(w.mover->currentPoint() - 1);
    w.mover->startMove();
    advance(w.engine, 1.5);
    expectNear(w.at(), {4, 0, 3});
    advance(w.engine, 2);
    expectNear(w.at(), {0, 0, 3});
    // Passing waypoints on the way back does not count as arriving; in reverse the end is waypoint
    // 0.
    EXPECT_EQ(w.sitter->sits, 1);
    advance(w.engine, 1.6);
    expectNear(w.at(), {0, 0, 0});
    EXPECT_FALSE(w.mover->isMoving());
    EXPECT_EQ(w.mover->currentPoint(), 0);
    EXPECT_EQ(w.sitter->sits, 2);
}

TEST(PathMover, StartsByWalkingFromWhereItStandsToTheStartWaypoint) {
    Walk w;
    // 2 m west of the first waypoint, so the approach takes 1 s at walking speed and the figure
    // does not jump there.
    w.figure.transform().setPosition({-2, 0, 0});
    w.mover->startMove();
    advance(w.engine, 0.5);
    expectNear(w.at(), {-1, 0, 0});
    advance(w.engine, 0.5);
    expectNear(w.at(), {0, 0, 0});
}

TEST(PathMover, PauseHoldsAndResumeContinuesFromThePausedSpot) {
    Walk w;
    w.mover->startMove();
    advance(w.engine, 1);
    w.mover->pause();
    advance(w.engine, 3);
    EXPECT_TRUE(w.mover->isPaused());
    expectNear(w.at(), {0, 0, 2});
    w.mover->resume();
    // The 3 s of pause add nothing: 2 m before and 2 m after make 4 m, which is 3 m north and 1 m
    // east.
    advance(w.engine, 1);
    expectNear(w.at(), {1, 0, 3});
}

TEST(PathMover, PauseWithSecondsResumesByItselfInGameTime) {
    Walk w;
    w.mover->startMove();
    advance(w.engine, 1);
    w.mover->pause(1);
    // With game time frozen, the 2 s that follow don't use up any of the 1 s pause.
    w.engine.setTimeScale(0);
    advance(w.engine, 2);
    EXPECT_TRUE(w.mover->isPaused());
    w.engine.setTimeScale(1);
    // 0.9 s of game time leaves 0.1 s of the pause. The next 0.2 s ends it and leaves 0.1 s for
    // walking.
    advance(w.engine, 0.9);
    EXPECT_TRUE(w.mover->isPaused());
    advance(w.engine, 0.2);
    EXPECT_FALSE(w.mover->isPaused());
    // 1 s before the pause and 0.1 s after it: 2.2 m along.
    expectNear(w.at(), {0, 0, 2.2f});
}

TEST(PathMover, DisabledMoverStandsStillAndGoesOnWhenEnabled) {
    Walk w;
    w.mover->startMove();
    advance(w.engine, 1);
    // Disabling keeps the walk's progress, so enabling needs no new startMove: 2 m before and 1 m
    // after reach the corner.
    w.mover->setEnabled(false);
    advance(w.engine, 2);
    expectNear(w.at(), {0, 0, 2});
    w.mover->setEnabled(true);
    advance(w.engine, 0.5);
    expectNear(w.at(), {0, 0, 3});
}

TEST(PathMover, StopThenStartBeginsAgainFromTheStartWaypoint) {
    Walk w;
    w.mover->startMove();
    advance(w.engine, 1.5);  // at the first corner, heading east
    w.mover->stopMove();
    advance(w.engine, 1);
    expectNear(w.at(), {0, 0, 3});
    w.mover->startMove();
    advance(w.engine, 1.56);  // 3 m back to the start waypoint, then 0.12 m on along the path
    expectNear(w.at(), {0, 0, 0.12f});
    // Already 1: while walking, the current point is the waypoint being walked to, not the last
    // one passed.
    EXPECT_EQ(w.mover->currentPoint(), 1);
}

TEST(PathMover, ScalesWithGameTime) {
    Walk w;
    w.mover->startMove();
    // 1 s of real time becomes 2 s of game time, so the figure covers 4 m.
    w.engine.setTimeScale(2);
    advance(w.engine, 1);
    expectNear(w.at(), {1, 0, 3});
}

TEST(PathMover, AutoStartsOnlyWhenNobodyCommandedIt) {
    Engine engine;
    auto& path = engine.createObject("path");
    engine.createObject("a", &path).transform().setPosition({0, 0, 0});
    engine.createObject("b", &path).transform().setPosition({0, 0, 10});
    auto& walker = engine.createObject("walker").addComponent<PathMover>();
    walker.setPath(&path);
    auto& stopped = engine.createObject("stopped").addComponent<PathMover>();
    stopped.setPath(&path);
    // Stopping a mover that never moved still counts as a command and cancels its automatic start.
    stopped.stopMove();  // a passenger's first frame stops its mover
    engine.frame(0.1);
    EXPECT_TRUE(walker.isMoving());
    EXPECT_FALSE(stopped.isMoving());
}

TEST(PathMover, OutOfRangeStartWaypointIsClampedAndLogged) {
    Walk w;
    LogCapture log;
    w.mover->setDirection(PathDirection::Reverse);
    w.mover->setStartPoint(-1);
    w.mover->startMove();
    EXPECT_TRUE(log.contains(LogLevel::Warning, "outside its path"));
    // Clamped to 0, which in reverse is also the end of the path, so the figure arrives almost at
    // once and the end method still runs.
    EXPECT_EQ(w.mover->currentPoint(), 0);
    advance(w.engine, 0.1);
    EXPECT_EQ(w.sitter->sits, 1);
}

TEST(PathMover, NoPathOrLostPathStopsWithAWarningInsteadOfFailing) {
    Walk w;
    LogCapture log;
    w.mover->startMove();
    advance(w.engine, 0.5);
    // Destroyed in mid-walk, after 1 m. The mover must notice on a later frame, stop and warn.
    w.engine.destroy(w.path);
    advance(w.engine, 0.5);
    EXPECT_FALSE(w.mover->isMoving());
    EXPECT_TRUE(log.contains(LogLevel::Warning, "path of figure is gone"));
    // Here the warning comes from startMove itself, with no frame in between.
    w.mover->startMove();
    EXPECT_TRUE(log.contains(LogLevel::Warning, "no path"));
}

TEST(PathMover, EndMethodNobodyListsIsLogged) {
    Walk w;
    LogCapture log;
    w.mover->setEndMethod("Nope");
    w.mover->startMove();
    // Long enough to reach the end at 5 s, where the name is looked up.
    advance(w.engine, 5.2);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "\"Nope\""));
}

TEST(PathMover, LoopAndPingPongKeepWalking) {
    struct Case {
        PathEndMode mode;
        Vector3 after6s;
    };
    // 6 s = 12 m: the 10 m path, then 2 m more.
    const Case cases[] = {
        {PathEndMode::Loop, {4, 0, 0} /* 2 m of the 5 m leg back to the first waypoint */},
        {PathEndMode::PingPong, {4, 0, 2}},
    };
    for (const Case& c : cases) {
        Walk w;
        w.mover->setEndMode(c.mode);
        w.mover->startMove();
        advance(w.engine, 6);
        EXPECT_TRUE(w.mover->isMoving());
        // Both modes call the end method on reaching the last waypoint even though the walk goes
        // on, and 12 m reaches it once.
        EXPECT_EQ(w.sitter->sits, 1);
        if (c.mode == PathEndMode::Loop) {
            const Vector3 p = w.at();
            EXPECT_NEAR(distance(p, {4, 0, 0}), 2, 1e-3f);
        } else {
            expectNear(w.at(), c.after6s);
        }
    }
}

}  // namespace
}  // namespace br
