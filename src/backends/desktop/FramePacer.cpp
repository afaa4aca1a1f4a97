/*
 * Hands out start times one period apart; lateness up to one period, 16.7 ms at 60, is caught up.
 */
#include "backends/desktop/FramePacer.h"

#include <algorithm>

namespace br {

double FramePacer::waitBeforeFrame(double now) {
    if (m_cap <= 0) return 0;
    const double period = 1.0 / m_cap;
    if (m_next < 0 || now - m_next > period) m_next = now;
    const double wait = std::max(0.0, m_next - now);
    m_next += period;
    return wait;
}

}  // namespace br
