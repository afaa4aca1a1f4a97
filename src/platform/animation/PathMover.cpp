/*
 * Turns elapsed game time into walking distance and spends it along the child objects of a path
 * container. startMove picks the first target, onFrame hands speed times frame time to advance,
 * and advance moves the object and calls arriveAt at each waypoint to choose the next target or
 * end the walk. m_moving, m_paused and m_current carry the state between frames, and end methods
 * called during an arrival may change them.
 */
#include "platform/animation/PathMover.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace br {

namespace {
// Closer than this a waypoint counts as reached.
constexpr float kArriveEpsilon = 1e-4f;
// Guards against a degenerate path (every waypoint in one spot) looping forever in one frame.
constexpr int kMaxArrivalsPerFrame = 64;
}  // namespace

void PathMover::setPath(SceneObject* path) {
    m_path = path;
    m_moving = false;
    m_paused = false;
}

int PathMover::waypointCount() const {
    SceneObject* p = m_path.get();
    return p ? static_cast<int>(p->childCount()) : 0;
}

Vector3 PathMover::waypointPosition(int index) const {
    const int count = waypointCount();
    if (count == 0) return transform().position();
    return m_path->child(static_cast<size_t>(std::clamp(index, 0, count - 1)))->transform().position();
}

void PathMover::setSpeed(float metresPerSecond) {
    m_speed = std::max(metresPerSecond, 0.0f);
}

// Counts as a command even when there is no path, so onFirstFrame will not start this mover later.
// Reaching the start waypoint is an ordinary arrival: in Reverse with start waypoint 0, the walk
// ends as soon as the object gets there.
void PathMover::startMove() {
    m_everCommanded = true;
    const int count = waypointCount();
    if (count == 0) {
        Log::warning("PATH: " + object().name() + " has no path to walk");
        m_moving = false;
        return;
    }
    if (m_startPoint < 0 || m_startPoint >= count) {
        Log::warning("PATH: start waypoint " + std::to_string(m_startPoint) + " of " + object().name() +
                     " is outside its path of " + std::to_string(count) + "; clamped");
    }
    m_current = std::clamp(m_startPoint, 0, count - 1);
    m_moving = true;
    m_paused = false;
    m_resumeIn = 0;
    m_reachedEnd = false;
}

void PathMover::stopMove() {
    m_everCommanded = true;
    m_moving = false;
    m_paused = false;
    m_resumeIn = 0;
}

// A pause before any start holds nothing, yet still cancels the automatic start. Pausing again
// while paused replaces the remaining wait.
void PathMover::pause(float resumeAfterSeconds) {
    m_everCommanded = true;
    if (!m_moving) return;
    m_paused = true;
    m_resumeIn = std::max(resumeAfterSeconds, 0.0f);
}

void PathMover::resume() {
    m_paused = false;
    m_resumeIn = 0;
}

void PathMover::onFirstFrame() {
    // Only a mover nobody has commanded yet starts by itself, and only quietly if it has a path.
    if (m_autoStart && !m_everCommanded && waypointCount() > 0) startMove();
}

void PathMover::onFrame() {
    if (!m_moving) return;
    const float dt = time().deltaTime;
    if (m_paused) {
        // Zero means no timer was set, so the hold lasts until resume is called.
        if (m_resumeIn <= 0) return;
        m_resumeIn -= dt;
        if (m_resumeIn > 0) return;
        // The part of the step after the pause ran out is walked.
        const float over = -m_resumeIn;
        resume();
        advance(m_speed * over);
        return;
    }
    advance(m_speed * dt);
}

// The inequalities also catch an index left beyond the range after waypoints were removed.
bool PathMover::atEnd(int index) const {
    return m_direction == PathDirection::Forward ? index >= waypointCount() - 1 : index <= 0;
}

void PathMover::advance(float distance) {
    if (!m_path) {
        Log::warning("PATH: the path of " + object().name() + " is gone; stopped");
        m_moving = false;
        return;
    }
    Transform& t = transform();
    const float dt = time().deltaTime;
    // One frame may pass several waypoints: with 0.5 m to walk and a gap of 0.2 m, the object
    // lands on the target and 0.3 m goes towards the next. Both flags are tested again each round
    // because an end method may have stopped or paused the mover.
    for (int arrivals = 0; m_moving && !m_paused && arrivals < kMaxArrivalsPerFrame; ++arrivals) {
        const Vector3 here = t.position();
        const Vector3 target = waypointPosition(m_current);
        const Vector3 toTarget = target - here;
        const float gap = magnitude(toTarget);
        if (gap > kArriveEpsilon) face(toTarget, dt);
        if (gap > distance) {
            // The gap exceeds a distance that is not negative here, so the division never meets
            // zero.
            t.setPosition(here + toTarget * (distance / gap));
            return;
        }
        t.setPosition(target);
        distance -= gap;
        arriveAt(m_current);
        if (distance <= 0) return;
    }
}

// The state for the next leg is settled before the end methods run, so one that calls startMove or
// stopMove has the last word.
void PathMover::arriveAt(int index) {
    if (!atEnd(index)) {
        m_current = index + step();
        return;
    }
    m_reachedEnd = true;
    switch (m_endMode) {
        case PathEndMode::Stop:
            m_moving = false;
            break;
        case PathEndMode::Loop:
            m_current = m_direction == PathDirection::Forward ? 0 : waypointCount() - 1;
            break;
        case PathEndMode::PingPong:
            m_direction =
                m_direction == PathDirection::Forward ? PathDirection::Reverse : PathDirection::Forward;
            // With three waypoints walked Forward, arriving at 2 flips the direction and targets
            // 1. The clamp keeps a path of one waypoint on index 0.
            m_current = std::clamp(index + step(), 0, waypointCount() - 1);
            break;
    }
    // Copies: a called method may add components or change the list.
    const std::vector<std::string> names = m_endMethods;
    for (const std::string& name : names) {
        bool called = false;
        // The call stands before the "or", so a component that has the method does not keep later
        // ones from being called.
        for (Component* c : object().getComponents<Component>())
            called = c->callMethod(name) || called;
        if (!called)
            Log::warning("PATH: no component of " + object().name() + " has the method \"" + name + "\"");
    }
}

void PathMover::setEndMethod(std::string name) {
    m_endMethods.clear();
    if (!name.empty()) m_endMethods.push_back(std::move(name));
}

void PathMover::face(const Vector3& direction, float dt) {
    const Vector3 flat{direction.x, 0, direction.z};
    // A purely vertical leg has no heading, so the current rotation stays.
    if (magnitude(flat) < kArriveEpsilon) return;
    const Quaternion wanted = Quat::lookRotation(flat);
    Transform& t = transform();
    if (m_turnSpeed <= 0) {
        t.setRotation(wanted);
        return;
    }
    t.setRotation(Quat::rotateTowards(t.rotation(), wanted, m_turnSpeed * dt));
}

}  // namespace br
