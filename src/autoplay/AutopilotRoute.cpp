/*
 * Shifts the road's centre line sideways into a lane and measures it, so that a place on it is a
 * single distance in metres from its start. The constructor builds the corner points and, in step
 * with them, the running length at each; the lookups find their stretch from those lengths.
 * Heights are dropped, so all of this happens on flat ground. A centre line with fewer than two
 * distinct points leaves the route without points.
 */
#include "autoplay/AutopilotRoute.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace br {
namespace {

Vector2 flat(const Vector3& v) {
    return {v.x, v.z};
}

// The right-hand normal of a ground direction (x right, z forward).
Vector2 rightOf(const Vector2& dir) {
    return {dir.y, -dir.x};
}

float yawOf(const Vector2& dir) {
    return std::atan2(dir.x, dir.y) * Mathf::kRad2Deg;
}

}  // namespace

AutopilotRoute::AutopilotRoute(const std::vector<Vector3>& centreLine, float laneOffset) {
    std::vector<Vector2> line;
    // Points within a millimetre of the last one kept are dropped, since a stretch without length
    // has no direction to normalize.
    for (const Vector3& p : centreLine)
        if (line.empty() || glm::length(flat(p) - line.back()) > 1e-3f) line.push_back(flat(p));
    if (line.size() < 2) return;

    // Each point moves along the bisector of its two stretches, far enough that both stretches
    // keep the lane's distance from the centre line (a mitred offset).
    const size_t n = line.size();
    for (size_t i = 0; i < n; ++i) {
        // The first and last points have one stretch only, so it serves as both in and out.
        const Vector2 in = glm::normalize(line[i > 0 ? i : 1] - line[i > 0 ? i - 1 : 0]);
        const Vector2 out = glm::normalize(line[i + 1 < n ? i + 1 : n - 1] - line[i + 1 < n ? i : n - 2]);
        Vector2 normal = rightOf(in) + rightOf(out);
        const float len = glm::length(normal);
        // On a full reversal the two normals cancel out, and the incoming one is used.
        normal = len > 1e-4f ? normal / len : rightOf(in);
        // In a 90 degree corner cosHalf is 0.707, so a 2 m lane offset moves the point 2.83 m. The
        // floor of 0.25 limits the shift to four times the offset in sharper corners.
        const float cosHalf = std::max(glm::dot(normal, rightOf(in)), 0.25f);
        const Vector2 p = line[i] + normal * (laneOffset / cosHalf);
        m_points.push_back({p.x, 0, p.y});
    }
    m_s.push_back(0);
    for (size_t i = 1; i < n; ++i)
        m_s.push_back(m_s.back() + glm::length(flat(m_points[i]) - flat(m_points[i - 1])));
}

// Needs at least two points. With corners at 0, 10 and 25 m, 10 gives stretch 1, which starts
// there, and 25 also gives 1, the last stretch.
size_t AutopilotRoute::segmentAt(float s) const {
    auto it = std::upper_bound(m_s.begin(), m_s.end(), s);
    size_t i = it == m_s.begin() ? 0 : static_cast<size_t>(it - m_s.begin()) - 1;
    return std::min(i, m_points.size() - 2);
}

AutopilotRoute::Place AutopilotRoute::locate(const Vector3& point) const {
    return locate(point, -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity());
}

AutopilotRoute::Place AutopilotRoute::locate(const Vector3& point, float from, float to) const {
    Place best;
    if (empty()) return best;
    from = std::clamp(from, 0.0f, length());
    to = std::clamp(to, from, length());
    best.distance = std::numeric_limits<float>::infinity();
    const Vector2 p = flat(point);
    for (size_t i = segmentAt(from); i + 1 < m_points.size() && m_s[i] <= to; ++i) {
        const Vector2 a = flat(m_points[i]), b = flat(m_points[i + 1]);
        const float len = m_s[i + 1] - m_s[i];
        const Vector2 dir = (b - a) / len;
        // Keeps the foot of the perpendicular inside both the stretch and the window: for 5 to 12
        // m and a corner at 10, the first stretch offers 5 to 10 and the second 0 to 2.
        const float t =
            std::clamp(glm::dot(p - a, dir), std::max(from - m_s[i], 0.0f), std::min(to - m_s[i], len));
        const Vector2 nearest = a + dir * t;
        const float d = glm::length(p - nearest);
        if (d < best.distance) {
            best.distance = d;
            best.s = m_s[i] + t;
            // Positive to the right. Past a corner or a window end it can be smaller than the
            // distance, as the offset is no longer square to the stretch.
            best.lateral = glm::dot(p - nearest, rightOf(dir));
        }
    }
    return best;
}

Vector3 AutopilotRoute::pointAt(float s) const {
    if (empty()) return {0, 0, 0};
    s = std::clamp(s, 0.0f, length());
    const size_t i = segmentAt(s);
    const float t = (s - m_s[i]) / std::max(m_s[i + 1] - m_s[i], 1e-4f);
    return lerp(m_points[i], m_points[i + 1], t);
}

Vector3 AutopilotRoute::directionAt(float s) const {
    if (empty()) return Vec3::forward;
    const size_t i = segmentAt(std::clamp(s, 0.0f, length()));
    return normalized(m_points[i + 1] - m_points[i]);
}

float AutopilotRoute::yawAt(float s) const {
    return yawOf(flat(directionAt(s)));
}

std::vector<AutopilotRoute::Bend> AutopilotRoute::bends(float from, float to) const {
    std::vector<Bend> out;
    for (size_t i = 1; i + 1 < m_points.size(); ++i) {
        if (m_s[i] < from || m_s[i] > to) continue;
        const float in = yawOf(flat(m_points[i] - m_points[i - 1]));
        const float next = yawOf(flat(m_points[i + 1] - m_points[i]));
        // The sign is dropped, so left and right bends count alike.
        out.push_back({std::fabs(Mathf::deltaAngle(in, next)), m_s[i]});
    }
    return out;
}

}  // namespace br
