#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

enum class PathDirection { Forward, Reverse };

/// What a mover does on reaching the last waypoint of its direction.
enum class PathEndMode { Stop, Loop, PingPong };

/// Walks its object along a path of waypoints at a steady speed in game time, facing the way it
/// goes (turning about the vertical axis only, so figures stay upright). A path is a container
/// object whose children, in order, are the waypoints. Forward runs from the start waypoint
/// towards the last child, Reverse towards child 0. On starting, the object first walks from
/// where it stands to the start waypoint. On reaching the end it calls `endMethod` by name on
/// every component of its object that lists it.
class PathMover : public Component {
  public:
    /// The waypoint container (empty: no path; start does nothing).
    SceneObject* path() const { return m_path.get(); }
    /// Sets the path; a running mover stops.
    void setPath(SceneObject* path);
    /// Number of waypoints on the path.
    int waypointCount() const;
    /// World position of waypoint `index` (clamped to the path); the object's own position without a path.
    Vector3 waypointPosition(int index) const;

    /// Waypoint a start begins from (clamped to the path when starting).
    int startPoint() const { return m_startPoint; }
    void setStartPoint(int index) { m_startPoint = index; }
    PathDirection direction() const { return m_direction; }
    void setDirection(PathDirection direction) { m_direction = direction; }
    /// Walking speed, metres per second of game time (kept >= 0).
    float speed() const { return m_speed; }
    void setSpeed(float metresPerSecond);
    /// Turning speed in degrees per second; 0 turns at once.
    float turnSpeed() const { return m_turnSpeed; }
    void setTurnSpeed(float degreesPerSecond) { m_turnSpeed = degreesPerSecond; }
    PathEndMode endMode() const { return m_endMode; }
    void setEndMode(PathEndMode mode) { m_endMode = mode; }
    /// Methods called by name, in order, on the object's components at the end of the path
    /// (like an end event with several listeners); empty for none.
    const std::vector<std::string>& endMethods() const { return m_endMethods; }
    /// Makes `name` the only end method (empty: none).
    void setEndMethod(std::string name);
    void addEndMethod(std::string name) { m_endMethods.push_back(std::move(name)); }
    /// Starts by itself before its first frame, unless something started or stopped it earlier.
    bool startOnFirstFrame() const { return m_autoStart; }
    void setStartOnFirstFrame(bool start) { m_autoStart = start; }

    /// Starts from the start waypoint along the path in the current direction.
    void startMove();
    /// Stops where it is; a later start begins again from the start waypoint.
    void stopMove();
    /// Holds where it is. With `resumeAfterSeconds` > 0 it goes on by itself after that many
    /// game seconds (counted while enabled); otherwise it waits for resume.
    void pause(float resumeAfterSeconds = 0);
    /// Goes on from where it was paused; nothing happens if it is not paused.
    void resume();

    bool isMoving() const { return m_moving; }
    bool isPaused() const { return m_paused; }
    /// The waypoint being walked to, or the one last reached once the path has ended.
    int currentPoint() const { return m_current; }
    /// The path was walked to its end since the last start.
    bool reachedEnd() const { return m_reachedEnd; }

    void onFirstFrame() override;
    void onFrame() override;

  private:
    void advance(float distance);
    void arriveAt(int index);
    void face(const Vector3& direction, float dt);
    int step() const { return m_direction == PathDirection::Forward ? 1 : -1; }
    bool atEnd(int index) const;

    Ref<SceneObject> m_path;
    int m_startPoint = 0;
    PathDirection m_direction = PathDirection::Forward;
    float m_speed = 1.5f;
    float m_turnSpeed = 0;
    PathEndMode m_endMode = PathEndMode::Stop;
    std::vector<std::string> m_endMethods;
    bool m_autoStart = true;
    bool m_everCommanded = false;

    bool m_moving = false;
    bool m_paused = false;
    float m_resumeIn = 0;
    int m_current = 0;
    bool m_reachedEnd = false;
};

}  // namespace br
