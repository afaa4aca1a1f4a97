#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace br {

/// The line a driver follows along a road: the road's centre line shifted sideways into the
/// driving lane, measured by distance along it. Plain geometry on the ground plane (y is ignored).
class AutopilotRoute {
  public:
    AutopilotRoute() = default;
    /// `centreLine`: the road's points in driving order (at least two, consecutive points apart).
    /// `laneOffset`: metres to the right of the centre line (positive keeps right).
    AutopilotRoute(const std::vector<Vector3>& centreLine, float laneOffset);

    /// Where a point lies against the route.
    struct Place {
        float s = 0;         ///< metres along the route of the nearest route point
        float lateral = 0;   ///< metres from the route, positive to its right
        float distance = 0;  ///< metres from the route (unsigned, on the ground)
    };

    bool empty() const { return m_points.size() < 2; }
    /// Length in metres.
    float length() const { return m_s.empty() ? 0.0f : m_s.back(); }
    const std::vector<Vector3>& points() const { return m_points; }

    /// The nearest place on the whole route.
    Place locate(const Vector3& point) const;
    /// The nearest place whose distance along the route lies in [from, to] (a driver who knows
    /// roughly where he is does not jump to another stretch that passes close by).
    Place locate(const Vector3& point, float from, float to) const;

    /// The route point `s` metres along (clamped to the route; y is 0).
    Vector3 pointAt(float s) const;
    /// Unit heading of the route at `s` (the stretch's direction).
    Vector3 directionAt(float s) const;
    /// Heading at `s` in degrees (positive turns +Z towards +X).
    float yawAt(float s) const;

    /// A corner of the route.
    struct Bend {
        float degrees = 0;  ///< change of heading, unsigned
        float s = 0;        ///< metres along the route
    };
    /// Every corner in [from, to], with its change of heading (unsigned degrees) and where it is.
    std::vector<Bend> bends(float from, float to) const;

  private:
    size_t segmentAt(float s) const;

    std::vector<Vector3> m_points;
    /// Distance along the route of each point.
    std::vector<float> m_s;
};

}  // namespace br
