/*
 * Compares a stored deadline with the real-time clock on each query, so nothing has to tick it
 * down.
 */
#include "platform/ui/Toast.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace br {

void Toast::show(std::string text, float seconds, const Vector2& screenPosition) {
    m_text = std::move(text);
    m_position = screenPosition;
    // A deadline of 0 means hidden.
    m_hideAt = seconds > 0 ? m_time.realTime + seconds : 0;
}

bool Toast::visible() const {
    return m_time.realTime < m_hideAt;
}

float Toast::remaining() const {
    return static_cast<float>(std::max(m_hideAt - m_time.realTime, 0.0));
}

}  // namespace br
