#pragma once

#include "platform/core/Math.h"

namespace br {

/// Follows one figure over the ground from frame to frame: how fast it goes, and how far
/// through its walk cycle its legs are, so the steps match the ground it covers.
class FigureGait {
  public:
    /// A jump faster than this, metres per second, is a figure put somewhere else, not a walk.
    static constexpr float kJumpSpeed = 15.0f;
    /// How quickly the measured speed follows a change, seconds.
    static constexpr float kSmoothing = 0.12f;

    /// The figure stands at `position` (world space, metres) at `gameTime` seconds of game
    /// time. A second call for the same time changes nothing; the first call, a long gap, a
    /// time earlier than the last or a jump only sets where the figure is.
    void advance(const Vector3& position, double gameTime);
    /// Ground speed over the last moments, metres per second, across the ground only.
    float speed() const { return m_speed; }
    /// Where the legs are in their cycle, 0..1 (one step with each foot per cycle).
    float cycle() const { return m_cycle; }

  private:
    bool m_started = false;
    Vector3 m_position{0, 0, 0};
    double m_time = 0;
    float m_speed = 0;
    float m_cycle = 0;
};

}  // namespace br
