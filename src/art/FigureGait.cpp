#include "art/FigureGait.h"

#include <cmath>

#include "art/FigurePose.h"

namespace br {

namespace {

// Frames further apart than this, seconds, say nothing about a walk (a figure switched off).
constexpr double kLongGap = 0.5;

}  // namespace

void FigureGait::advance(const Vector3& position, double gameTime) {
    if (m_started && gameTime == m_time) return;
    const double dt = gameTime - m_time;
    const Vector3 from = m_position;
    // A clock that went back (a fresh game clock) starts the measure again, as a long gap does.
    const bool measured = m_started && dt > 0 && dt <= kLongGap;
    m_started = true;
    m_position = position;
    m_time = gameTime;
    if (!measured) return;
    const float seconds = static_cast<float>(dt);
    const float ground = std::hypot(position.x - from.x, position.z - from.z) / seconds;
    if (ground > kJumpSpeed) return;
    m_speed += (ground - m_speed) * (1 - std::exp(-seconds / kSmoothing));
    const float cycles = FigurePose::stride(m_speed).stepsPerSecond * 0.5f * seconds;
    m_cycle = m_cycle + cycles - std::floor(m_cycle + cycles);
}

}  // namespace br
