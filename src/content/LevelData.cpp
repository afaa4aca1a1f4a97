/*
 * Measures how far points and boxes lie from a road, working on the ground plane with heights
 * ignored. The road queries walk its segments and keep the smallest distance found. A box is
 * tested in its own turned frame, where it becomes a plain rectangle around the origin. The kerb
 * checks build on that box distance by comparing it with half the road's width, and the search for
 * fail triggers near the road compares what is left with the verge.
 */
#include "content/LevelData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace br {

namespace {

struct Point2 {
    float x = 0, z = 0;
};

Point2 flat(const Vector3& v) {
    return {v.x, v.z};
}

float distanceToSegment(Point2 p, Point2 a, Point2 b) {
    const float abx = b.x - a.x, abz = b.z - a.z;
    const float lengthSquared = abx * abx + abz * abz;
    float t = 0;
    // When a and b coincide there is no direction to divide by, so t stays 0 and the distance is
    // to a itself; distanceToRoad relies on this for a one-point road. With a (0, 0), b (10, 0)
    // and p (3, 4), t is 0.3 and the result is 4.
    if (lengthSquared > 0)
        t = std::clamp(((p.x - a.x) * abx + (p.z - a.z) * abz) / lengthSquared, 0.0f, 1.0f);
    const float dx = p.x - (a.x + t * abx), dz = p.z - (a.z + t * abz);
    return std::sqrt(dx * dx + dz * dz);
}

// Point in the box's own frame (axis-aligned there, centred at the origin).
Point2 toBoxFrame(const Box& box, Point2 p) {
    // Exact inverse of the corner mapping in boxDistanceToRoad; the signs in both places must
    // change together.
    const float yaw = box.yawDegrees * Mathf::kDeg2Rad;
    const float dx = p.x - box.center.x, dz = p.z - box.center.z;
    return {dx * std::cos(yaw) - dz * std::sin(yaw), dx * std::sin(yaw) + dz * std::cos(yaw)};
}

float distanceToRect(Point2 p, float halfX, float halfZ) {
    // An axis on which p lies within the half size adds nothing, so a point inside gives 0. With
    // half sizes 2 and 1, p (5, 5) gives 3 and 4, hence 5.
    const float dx = std::max(std::abs(p.x) - halfX, 0.0f);
    const float dz = std::max(std::abs(p.z) - halfZ, 0.0f);
    return std::sqrt(dx * dx + dz * dz);
}

// Slab test of the segment a..b against the rectangle |x| <= halfX, |z| <= halfZ.
bool segmentCrossesRect(Point2 a, Point2 b, float halfX, float halfZ) {
    float t0 = 0, t1 = 1;
    const float start[2] = {a.x, a.z}, delta[2] = {b.x - a.x, b.z - a.z}, half[2] = {halfX, halfZ};
    for (int axis = 0; axis < 2; ++axis) {
        // A segment parallel to this pair of sides cannot be divided by its zero delta; it lies
        // between them for its whole length or not at all.
        if (delta[axis] == 0) {
            if (std::abs(start[axis]) > half[axis]) return false;
            continue;
        }
        float enter = (-half[axis] - start[axis]) / delta[axis];
        float leave = (half[axis] - start[axis]) / delta[axis];
        if (enter > leave) std::swap(enter, leave);
        // t0..t1 is the stretch of the segment inside the slabs seen so far. From (-4, 0) to (4,
        // 0) with halfX 2 it becomes 0.25..0.75.
        t0 = std::max(t0, enter);
        t1 = std::min(t1, leave);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

std::string_view toString(LevelKind kind) {
    return kind == LevelKind::Bus ? "bus" : "animalTruck";
}

std::string_view toString(WeatherKind kind) {
    return kind == WeatherKind::Rain ? "rain" : "snow";
}

float distanceToRoad(const Road& road, const Vector3& point) {
    if (road.points.empty()) return std::numeric_limits<float>::infinity();
    const Point2 p = flat(point);
    if (road.points.size() == 1) return distanceToSegment(p, flat(road.points[0]), flat(road.points[0]));
    float best = std::numeric_limits<float>::infinity();
    for (std::size_t i = 1; i < road.points.size(); ++i)
        best = std::min(best, distanceToSegment(p, flat(road.points[i - 1]), flat(road.points[i])));
    return best;
}

float roadLength(const Road& road) {
    float length = 0;
    for (std::size_t i = 1; i < road.points.size(); ++i) {
        const Point2 a = flat(road.points[i - 1]), b = flat(road.points[i]);
        length += std::hypot(b.x - a.x, b.z - a.z);
    }
    return length;
}

float boxDistanceToRoad(const Road& road, const Box& box) {
    const float halfX = box.size.x / 2, halfZ = box.size.z / 2;
    const float yaw = box.yawDegrees * Mathf::kDeg2Rad;
    const float c = std::cos(yaw), s = std::sin(yaw);
    // Corners in world space: local x maps to (cos, -sin), local z to (sin, cos).
    Point2 corners[4];
    const float signs[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (int i = 0; i < 4; ++i) {
        const float lx = signs[i][0] * halfX, lz = signs[i][1] * halfZ;
        corners[i] = {box.center.x + lx * c + lz * s, box.center.z - lx * s + lz * c};
    }
    float best = std::numeric_limits<float>::infinity();
    // A segment and a rectangle that do not cross are nearest at an end of the one or a corner of
    // the other.
    for (std::size_t i = 0; i + 1 < road.points.size(); ++i) {
        const Point2 a = flat(road.points[i]), b = flat(road.points[i + 1]);
        const Point2 la = toBoxFrame(box, a), lb = toBoxFrame(box, b);
        if (segmentCrossesRect(la, lb, halfX, halfZ)) return 0;
        best = std::min({best, distanceToRect(la, halfX, halfZ), distanceToRect(lb, halfX, halfZ)});
        for (const Point2& corner : corners)
            best = std::min(best, distanceToSegment(corner, a, b));
    }
    return best;
}

bool boxTouchesRoad(const Road& road, const Box& box) {
    // Strictly less, so a box whose edge lies exactly on the kerb does not touch the road.
    return boxDistanceToRoad(road, box) < road.width / 2;
}

float vergeWidth(const Road& road) {
    return road.width / 2;
}

std::vector<HazardInVerge> hazardsInVerge(const LevelData& level) {
    std::vector<HazardInVerge> found;
    const auto check = [&](const std::vector<Box>& boxes, const char* field) {
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            // Negative when the box reaches onto the road. On a 9 m road, a box 6 m from the
            // centre line is 1.5 m beyond the kerb, inside the 4.5 m verge, and is listed.
            const float beyondKerb = boxDistanceToRoad(level.road, boxes[i]) - level.road.width / 2;
            if (beyondKerb < vergeWidth(level.road))
                found.push_back({std::string(field) + "[" + std::to_string(i) + "]", beyondKerb});
        }
    };
    check(level.water, "water");
    check(level.obstacles, "obstacles");
    return found;
}

}  // namespace br
