/*
 * Turns a level's road points, stops and walkers' paths into lists of placed street pieces, worked
 * out on the flat x/z plane and set at height 0. The helpers at the top fix the conventions the
 * rest leans on: yaw 0 faces +Z, positive turns go right, and places along the road are measured
 * in metres from its first point. The results build on one another: crossings feed the posts,
 * crossings and posts steer the signs, and crossings and signs steer the parked cars. Each method
 * works its inputs out afresh and keeps nothing between calls, so they can be called in any order,
 * but moving a crossing can shift posts, signs and cars too.
 */
#include "content/StreetLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#include "content/LevelData.h"

namespace br {
namespace {

// A repeatable 0..1 value from a number, so a street looks the same every run.
float hash01(int n, int salt) {
    // Unsigned arithmetic wraps by definition, so the same inputs give the same bits on each
    // platform. Callers use a different salt for each question they ask about one number, which
    // keeps the answers from moving together.
    uint32_t h = static_cast<uint32_t>(n) * 2654435761u ^ static_cast<uint32_t>(salt) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // Only the low 16 bits are used, and both 0 and exactly 1 can come out. A caller that scales
    // this to an index has to deal with the 1.
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

Vector2 flat(const Vector3& v) {
    return {v.x, v.z};
}

float flatDistance(const Vector3& a, const Vector3& b) {
    return glm::length(flat(a) - flat(b));
}

// Finds the nearest point by projecting p onto the line and holding it between the two ends. A
// segment of no length counts as the point a. Height is ignored.
float distanceToSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector2 ab = flat(b) - flat(a), ap = flat(p) - flat(a);
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(ap - ab * t);
}

// Turns the point into the box's own frame, so the yaw drops out and each axis is a plain range
// check. The margin widens both axes separately, leaving the grown corners square, and height is
// not tested.
bool nearBox(const Box& box, const Vector3& p, float margin) {
    const Vector3 local = glm::inverse(Quat::euler(0, box.yawDegrees, 0)) * (p - box.center);
    return std::abs(local.x) < box.size.x * 0.5f + margin && std::abs(local.z) < box.size.z * 0.5f + margin;
}

// The unit direction of the road's stretch from point i to i + 1, flat.
Vector3 direction(const Road& road, size_t i) {
    const Vector3 d = road.points[i + 1] - road.points[i];
    const float len = glm::length(Vector2(d.x, d.z));
    // Two road points in the same place have no direction. They get +Z, which avoids a division by
    // zero and still gives callers a unit vector.
    return len > 1e-4f ? Vector3(d.x / len, 0, d.z / len) : Vector3(0, 0, 1);
}

// The right-hand side seen from above: for a heading of +Z (0, 0, 1) this gives +X (1, 0, 0).
// Negate it for the left.
Vector3 rightOf(const Vector3& dir) {
    return {dir.z, 0, -dir.x};
}

// Inverse of the (sin yaw, 0, cos yaw) form used further down: +Z is 0 degrees and +X is 90.
float yawOf(const Vector3& dir) {
    return std::atan2(dir.x, dir.z) * Mathf::kRad2Deg;
}

// Degrees the road turns at interior point i, positive to the right (clockwise from above).
float turnAt(const Road& road, size_t i) {
    // Needs a stretch on both sides, so i must be neither the first nor the last point. The raw
    // difference can jump by a full circle: from a heading of 170 to one of -170 it is -340, which
    // the loops bring back to a right turn of 20.
    float turn = yawOf(direction(road, i)) - yawOf(direction(road, i - 1));
    while (turn > 180)
        turn -= 360;
    while (turn < -180)
        turn += 360;
    return turn;
}

// Measured flat, like the distances along the road that are summed from it, so a slope adds
// nothing.
float stretchLength(const Road& road, size_t i) {
    return glm::length(flat(road.points[i + 1]) - flat(road.points[i]));
}

// The point `s` metres along the road and the stretch it lies on.
struct RoadPoint {
    // Its height is that of the stretch's first point, not one read off the slope. Callers set y
    // to 0 themselves.
    Vector3 at;
    // Index of the stretch's first point, ready to hand to direction().
    size_t stretch;
};

// Walks the stretches until s falls inside one. With stretches of 30 m and 50 m, s = 40 lands 10 m
// into the second. A distance that falls exactly on a shared point belongs to the earlier stretch,
// and one before the start or past the end gives nothing, which callers take as "place nothing
// here".
std::optional<RoadPoint> pointAlong(const Road& road, float s) {
    if (s < 0) return std::nullopt;
    float walked = 0;
    for (size_t i = 0; i + 1 < road.points.size(); ++i) {
        const float len = stretchLength(road, i);
        if (s <= walked + len) return RoadPoint{road.points[i] + direction(road, i) * (s - walked), i};
        walked += len;
    }
    return std::nullopt;
}

// Metres along the road to the point of its centre line nearest `p`.
float arcOf(const Road& road, const Vector3& p) {
    float best = 1e9f, at = 0, walked = 0;
    for (size_t i = 0; i + 1 < road.points.size(); ++i) {
        const float len = stretchLength(road, i);
        const Vector3 dir = direction(road, i);
        // The direction has unit length, so the dot product is already in metres and can be held
        // to the stretch and added to the distance walked.
        const float t = std::clamp(glm::dot(flat(p) - flat(road.points[i]), flat(dir)), 0.0f, len);
        const float d = flatDistance(p, road.points[i] + dir * t);
        // Strictly less, so where two stretches are equally near, the earlier one wins.
        if (d < best) {
            best = d;
            at = walked + t;
        }
        walked += len;
    }
    return at;
}

// The stops come first in level order, then the final stop if the level has one. Fuel stations are
// included, so a caller that doesn't want them has to check the stops itself.
std::vector<ParkingZone> zonesOf(const LevelData& level) {
    std::vector<ParkingZone> zones;
    for (const StopData& stop : level.stops)
        zones.push_back(stop.zone);
    if (level.finalStop) zones.push_back(*level.finalStop);
    return zones;
}

// Pieces along an offset line, one per stretch, each from the mitre point at its start to the
// one at its end, so together they follow the road round its bends.
void alongLine(const Road& road, float offset, StreetPiece piece, float width,
               std::vector<StreetPiece>& out) {
    // The piece comes in by value as a template: its part, mesh and height are kept, while pose,
    // width and length are filled in for each stretch.
    const std::vector<Vector3> line = StreetLayout::offsetLine(road, offset);
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const Vector3 dir = direction(road, i);
        // Measured along the road's heading rather than as a plain distance, so it turns negative
        // where the mitres on the inside of a sharp bend pass each other. The check below then
        // drops that piece instead of laying it backwards.
        const float length = glm::dot(flat(line[i + 1]) - flat(line[i]), flat(dir));
        if (length <= 0.05f) continue;
        piece.position = (line[i] + line[i + 1]) * 0.5f;
        piece.position.y = 0;
        piece.yawDegrees = yawOf(dir);
        piece.size.x = width;
        piece.size.z = length;
        out.push_back(piece);
    }
}

// Metres from `p` to the ground a box of `size` covers at `at`, turned by `yawDegrees` (0 inside).
float distanceToFootprint(const Vector3& p, const Vector3& at, const Vector3& size, float yawDegrees) {
    // Measures how far the point overruns the box along its length and across its width. An
    // overrun is 0 while the point is within that range, so a point beside the box gets the
    // straight distance and one off a corner gets the diagonal.
    const float yaw = yawDegrees * Mathf::kDeg2Rad;
    const Vector3 along{std::sin(yaw), 0, std::cos(yaw)}, across = rightOf(along);
    const Vector3 d = p - at;
    const float a = std::max(std::abs(glm::dot(d, along)) - size.z * 0.5f, 0.0f);
    const float c = std::max(std::abs(glm::dot(d, across)) - size.x * 0.5f, 0.0f);
    return std::hypot(a, c);
}

// Metres from a path's stretch a..b to that footprint, to a few centimetres.
float segmentToFootprint(const Vector3& a, const Vector3& b, const Vector3& at, const Vector3& size,
                         float yawDegrees) {
    const float length = flatDistance(a, b);
    // Rounding down makes the steps a little longer than 0.1 m: 0.25 m gives 2 steps of 0.125 m.
    // The minimum of one step keeps the division below valid when a and b coincide.
    const int steps = std::max(1, static_cast<int>(length / 0.1f));
    float best = 1e9f;
    for (int k = 0; k <= steps; ++k)
        best = std::min(
            best, distanceToFootprint(a + (b - a) * (static_cast<float>(k) / steps), at, size, yawDegrees));
    return best;
}

// Whether two upright boxes' footprints come within `gap` metres of each other (their outlines
// grown by it overlap), by the axes of both.
bool footprintsMeet(const GroundTaken& a, const GroundTaken& b, float gap) {
    // Gives the box's across axis first and its along axis second. The sums below pair them with
    // size.x and size.z in that order.
    const auto axes = [](const GroundTaken& t) {
        const float yaw = t.yawDegrees * Mathf::kDeg2Rad;
        const Vector2 along{std::sin(yaw), std::cos(yaw)};
        return std::array<Vector2, 2>{Vector2{along.y, -along.x}, along};
    };
    const std::array<Vector2, 2> ax = axes(a), bx = axes(b);
    const Vector2 d = flat(b.center) - flat(a.center);
    // Two rectangles are apart exactly when one of their four side directions shows a gap between
    // their shadows. For two aligned boxes 2 m wide with a gap of 2, the limit is 1 + 1 + 2 = 4:
    // centres 4.5 m apart don't meet, while exactly 4 m still counts as meeting.
    for (const Vector2& n : {ax[0], ax[1], bx[0], bx[1]}) {
        const float ra =
            std::abs(glm::dot(ax[0], n)) * a.size.x * 0.5f + std::abs(glm::dot(ax[1], n)) * a.size.z * 0.5f;
        const float rb =
            std::abs(glm::dot(bx[0], n)) * b.size.x * 0.5f + std::abs(glm::dot(bx[1], n)) * b.size.z * 0.5f;
        if (std::abs(glm::dot(d, n)) > ra + rb + gap) return false;
    }
    return true;
}

// The index is the shape number that parkedCars also writes into the mesh name, so the order has
// to match "car0" to "car3". parkedCars draws from exactly four shapes, and a fifth would need
// that draw widened.
constexpr std::array<Vector3, 4> kCarSizes{{
    {1.83f, 1.73f, 4.0f},  // hatchback
    {1.88f, 1.63f, 4.7f},  // saloon
    {2.03f, 2.23f, 4.9f},  // van
    {1.88f, 1.67f, 4.8f},  // estate
}};

}  // namespace

// A level with no scenery data counts as country.
bool StreetLayout::town(const LevelData& level) {
    return level.scenery && level.scenery->town;
}

// In a town this is 2.4 + 0.25 + 2.6 = 5.25 m, elsewhere 1.6 m.
float StreetLayout::edgeWidth(const LevelData& level) {
    return town(level) ? kParkingLane + kKerb + kPavement : kVerge;
}

// Takes any ordinary shape number by dropping the sign and wrapping round: 5 and -1 both give
// shape 1.
Vector3 StreetLayout::carSize(int shape) {
    return kCarSizes[static_cast<size_t>(std::abs(shape)) % kCarSizes.size()];
}

// Each point moves out along the line that halves its corner, far enough that both neighbouring
// stretches keep the full offset. At a right-angle bend the reach is about 0.707, so an offset of
// 1 m moves the point 1.41 m. The two ends use their single stretch for both sides. A road that
// isn't empty needs at least two points here.
std::vector<Vector3> StreetLayout::offsetLine(const Road& road, float offset) {
    std::vector<Vector3> line;
    const size_t n = road.points.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector3 before = rightOf(direction(road, i == 0 ? 0 : i - 1));
        const Vector3 after = rightOf(direction(road, i + 1 < n ? i : n - 2));
        Vector3 mitre = before + after;
        const float len = glm::length(mitre);
        // Where the road doubles straight back, the two right-hand directions cancel out and leave
        // nothing to normalise, so the incoming one is used.
        mitre = len > 1e-4f ? mitre / len : before;
        // A mitre of a hairpin would run off to infinity; past 120 degrees it is held at twice
        // the offset.
        const float reach = std::max(glm::dot(mitre, before), 0.5f);
        line.push_back(road.points[i] + mitre * (offset / reach));
    }
    return line;
}

std::vector<StreetPiece> StreetLayout::markings(const Road& road) {
    std::vector<StreetPiece> out;
    if (road.points.size() < 2) return out;
    StreetPiece line{StreetPart::EdgeLine, "marking", {}, 0, {kLineWidth, 1, 1}};
    for (float side : {-1.0f, 1.0f})
        alongLine(road, side * (road.width * 0.5f - kEdgeLineInset), line, kLineWidth, out);
    // The dashes keep their rhythm over the whole road; one that runs over a bend is cut in two,
    // each part lying along its own stretch.
    float walked = 0;
    for (size_t i = 0; i + 1 < road.points.size(); ++i) {
        const float len = stretchLength(road, i);
        const Vector3 dir = direction(road, i);
        // Dashes start at 6, 18, 30 and so on along the whole road, and this finds the first that
        // can reach into the stretch. For one beginning at 20 m it gives 18, whose dash of 18 to
        // 22 is cut to 20 to 22 here, while the stretch before drew 18 to 20.
        const float first = std::floor((walked - kDashLength) / kDashEvery) * kDashEvery + kDashEvery * 0.5f;
        for (float start = first; start < walked + len; start += kDashEvery) {
            const float from = std::max(start, walked), to = std::min(start + kDashLength, walked + len);
            // Also drops candidates that end before the stretch begins, where the length is
            // negative: at the road's start the first one is -6.
            if (to - from < 0.1f) continue;
            // from and to are measured along the whole road, so walked is taken off to get back to
            // metres along this stretch.
            const Vector3 mid = road.points[i] + dir * ((from + to) * 0.5f - walked);
            out.push_back({StreetPart::CentreLine,
                           "marking",
                           {mid.x, 0, mid.z},
                           yawOf(dir),
                           {kLineWidth, 1, to - from}});
        }
        walked += len;
    }
    return out;
}

std::vector<StreetPiece> StreetLayout::edges(const LevelData& level) {
    std::vector<StreetPiece> out;
    const Road& road = level.road;
    if (road.points.size() < 2) return out;
    const bool kerbs = town(level);
    const float width = edgeWidth(level), half = road.width * 0.5f;
    const StreetPiece strip{kerbs ? StreetPart::Kerb : StreetPart::Verge,
                            kerbs ? "kerb" : "verge",
                            {},
                            0,
                            {width, kerbs ? kKerbHeight : 1.0f, 1}};
    for (float side : {-1.0f, 1.0f}) {
        // The mesh's origin is its inner edge, at the road's edge, and it reaches out along its +X:
        // the left side is turned round.
        const size_t first = out.size();
        // Laid along the strip's middle line first, so each piece's length is the one that fits
        // halfway across. The loop below then slides it in to the road's edge: for an 8 m town
        // road, from 6.625 m out to 4 m.
        alongLine(road, side * (half + width * 0.5f), strip, width, out);
        // Starts at first so that the pieces of the side already done aren't moved and turned a
        // second time.
        for (size_t k = first; k < out.size(); ++k) {
            StreetPiece& p = out[k];
            const float yaw = p.yawDegrees * Mathf::kDeg2Rad;
            // Taken from the yaw before the half turn below, since side already accounts for left
            // and right.
            const Vector3 outward = rightOf({std::sin(yaw), 0, std::cos(yaw)}) * side;
            p.position -= outward * (width * 0.5f);
            if (side < 0) p.yawDegrees += 180;
        }
        // Round the outside of a bend the stretches part in a wedge; a piece turned halfway closes it.
        const std::vector<Vector3> line = offsetLine(road, side * (half + width * 0.5f));
        for (size_t i = 1; i + 1 < road.points.size(); ++i) {
            const float turn = turnAt(road, i);
            // A right turn opens its gap on the left side and a left turn on the right, so the
            // inner side is skipped. Bends under 3 degrees get no wedge.
            if (std::abs(turn) < 3 || (turn > 0) == (side > 0)) continue;
            const float yaw = yawOf(direction(road, i - 1)) + turn * 0.5f;
            const Vector3 outward =
                rightOf({std::sin(yaw * Mathf::kDeg2Rad), 0, std::cos(yaw * Mathf::kDeg2Rad)}) * side;
            StreetPiece wedge = strip;
            // line[i] is the corner on the strip's middle line, and half a width inwards brings it
            // to the inner edge where the mesh has its origin. On a 40 degree bend in a town the
            // wedge comes out about 5.25 * 0.342 * 1.1 + 0.1 = 2.07 m long.
            wedge.position = line[i] - outward * (width * 0.5f);
            wedge.position.y = 0;
            wedge.yawDegrees = side < 0 ? yaw + 180 : yaw;
            // The gap is widest at the outer edge: the strips' end corners there stand this far apart.
            wedge.size.z = width * std::sin(std::abs(turn) * 0.5f * Mathf::kDeg2Rad) * 1.1f + 0.1f;
            out.push_back(wedge);
        }
    }
    return out;
}

std::vector<StreetPiece> StreetLayout::walkerCrossings(const LevelData& level) {
    std::vector<StreetPiece> out;
    const Road& road = level.road;
    for (const PedestrianPath& walk : level.pedestrians) {
        std::vector<Vector3> path = walk.points;
        // Closes the loop with the walk home. A loop of two points is left open, as its way back
        // would cross the road at the same spot.
        if (walk.loop && path.size() > 2) path.push_back(path.front());
        for (size_t k = 0; k + 1 < path.size(); ++k) {
            const Vector2 p = flat(path[k]), r = flat(path[k + 1]) - p;
            for (size_t i = 0; i + 1 < road.points.size(); ++i) {
                const Vector2 a = flat(road.points[i]), s = flat(road.points[i + 1]) - a;
                const float cross = r.x * s.y - r.y * s.x;
                // Parallel lines, and a walk or stretch of no length, have no single meeting point
                // and would divide by nearly zero.
                if (std::abs(cross) < 1e-6f) continue;
                const Vector2 ap = a - p;
                // Solves p + r * t = a + s * u, so t and u are the shares of the walk and of the
                // stretch at which they meet. The y of these flat vectors is the world's z.
                const float t = (ap.x * s.y - ap.y * s.x) / cross, u = (ap.x * r.y - ap.y * r.x) / cross;
                if (t < 0 || t > 1 || u < 0 || u > 1) continue;
                const Vector2 hit = p + r * t;
                const Vector3 at{hit.x, 0, hit.y};
                // Hits within 6 m of a crossing already laid share it. This also catches a walk
                // through a road point, which meets both stretches there because the range check
                // includes the ends.
                const bool known = std::any_of(out.begin(), out.end(), [&](const StreetPiece& c) {
                    return flatDistance(c.position, at) < kCrossingDepth * 2;
                });
                if (known) continue;
                out.push_back({StreetPart::Crossing,
                               "zebra",
                               at,
                               yawOf(direction(road, i)),
                               {road.width - 2 * kEdgeLineInset, 1, kCrossingDepth}});
            }
        }
    }
    return out;
}

std::vector<StreetPiece> StreetLayout::stopCrossings(const LevelData& level) {
    std::vector<StreetPiece> out;
    const Road& road = level.road;
    if (!town(level) || level.truck || road.points.size() < 2) return out;
    const float length = roadLength(road), half = road.width * 0.5f;
    const std::vector<ParkingZone> zones = zonesOf(level);
    // Metres along the road to each bend a bus must steer round.
    std::vector<float> bends;
    float walked = 0;
    for (size_t i = 1; i + 1 < road.points.size(); ++i) {
        // The distance to point i, so it has to grow before the bend test, small bends included.
        walked += stretchLength(road, i - 1);
        if (std::abs(turnAt(road, i)) >= kQuietBend) bends.push_back(walked);
    }
    // The ground the crossing and its posts cover, out to the pavement's back on both sides.
    const float reach = half + edgeWidth(level);
    auto fits = [&](float s, const GroundTaken& street) {
        // Keeps the crossing's middle between 23 m from the road's start and 7.5 m from its end.
        if (s - kCrossingDepth < 20 || s + kCrossingDepth * 0.5f + 6 > length) return false;
        for (float bend : bends)
            if (std::abs(bend - s) < kCrossingFromBend) return false;
        if (flatDistance(level.busStart.position, street.center) < 20 ||
            flatDistance(level.characterStart.position, street.center) < 20)
            return false;
        // The stop's own zone is tested too. On a straight road, with the zone lying along it, the
        // 4 m left beyond the stop clears this 2 m gap.
        for (const ParkingZone& z : zones)
            if (footprintsMeet(street, {z.position, z.size, z.yawDegrees}, 2)) return false;
        std::vector<Box> volumes = level.water;
        volumes.insert(volumes.end(), level.obstacles.begin(), level.obstacles.end());
        for (const CheckpointData& c : level.checkpoints)
            volumes.push_back(c.zone);
        if (level.cutScene && level.cutScene->trigger) volumes.push_back(*level.cutScene->trigger);
        if (level.cutScene && level.cutScene->revealedCheckpoint)
            volumes.push_back(*level.cutScene->revealedCheckpoint);
        for (const Box& v : volumes)
            if (footprintsMeet(street, {v.center, v.size, v.yawDegrees}, 3)) return false;
        return true;
    };
    for (const StopData& stop : level.stops) {
        if (stop.fuelStation) continue;
        // From the zone's middle to the crossing's middle: a zone 12 m long centred at 100 m gives
        // 100 + 6 + 4 + 1.5 = 111.5, so the stripes begin at 110, 4 m past the zone's end at 106.
        const float s = arcOf(road, stop.zone.position) + stop.zone.size.z * 0.5f + kCrossingBeyondStop +
                        kCrossingDepth * 0.5f;
        const std::optional<RoadPoint> p = pointAlong(road, s);
        if (!p) continue;
        const float yaw = yawOf(direction(road, p->stretch));
        const Vector3 at{p->at.x, 0, p->at.z};
        // The ground tested reaches across both pavements, while the stripes laid below stay
        // between the edge lines.
        if (!fits(s, {at, {2 * reach, 1, kCrossingDepth}, yaw})) continue;
        out.push_back(
            {StreetPart::Crossing, "zebra", at, yaw, {road.width - 2 * kEdgeLineInset, 1, kCrossingDepth}});
    }
    return out;
}

std::vector<StreetPiece> StreetLayout::crossings(const LevelData& level) {
    std::vector<StreetPiece> out = walkerCrossings(level);
    // Fixes how many entries came from walkers, so stop crossings are compared with those alone
    // and not with each other. The range is taken anew on each pass because push_back may move the
    // vector.
    const size_t walkers = out.size();
    for (const StreetPiece& c : stopCrossings(level)) {
        const bool known = std::any_of(
            out.begin(), out.begin() + static_cast<std::ptrdiff_t>(walkers),
            [&](const StreetPiece& w) { return flatDistance(w.position, c.position) < kCrossingDepth * 2; });
        if (!known) out.push_back(c);
    }
    return out;
}

// Posts come in pairs, left then right, at the crossing's own yaw. On an 8 m town road they stand
// 4 + 2.65 + 0.6 = 7.25 m from the centre line.
std::vector<StreetPiece> StreetLayout::crossingPosts(const LevelData& level) {
    std::vector<StreetPiece> out;
    const float standOff =
        level.road.width * 0.5f + (town(level) ? kParkingLane + kKerb : kVerge) + kPostBehindEdge;
    for (const StreetPiece& c : crossings(level)) {
        const float yaw = c.yawDegrees * Mathf::kDeg2Rad;
        const Vector3 across = rightOf({std::sin(yaw), 0, std::cos(yaw)});
        for (float side : {-1.0f, 1.0f})
            out.push_back({StreetPart::CrossingPost, "crossingpost", c.position + across * (side * standOff),
                           c.yawDegrees, kPostSize});
    }
    return out;
}

std::vector<StreetPiece> StreetLayout::signs(const LevelData& level) {
    std::vector<StreetPiece> out;
    const Road& road = level.road;
    if (road.points.size() < 2) return out;
    // On the right, just off the road: a town's on the pavement behind the kerb, elsewhere
    // beyond the verge.
    const float standOff = road.width * 0.5f + (town(level) ? kParkingLane + kKerb + 0.6f : kVerge + 0.6f);
    const std::vector<ParkingZone> zones = zonesOf(level);
    const std::vector<StreetPiece> posts = crossingPosts(level);
    // Reads out as it grows, so a sign is refused within 6 m of one already placed. Bend signs go
    // in first and therefore win over stop signs.
    auto clear = [&](const Vector3& at) {
        // A spot beside its own stretch can still lie close to another part of a winding road. The
        // 0.2 m leaves slack for rounding.
        if (distanceToRoad(road, at) < standOff - 0.2f) return false;
        for (const StreetPiece& p : posts)
            if (flatDistance(p.position, at) < 3) return false;
        for (const ParkingZone& z : zones)
            if (flatDistance(z.position, at) < z.size.z * 0.5f + 4) return false;
        for (const PedestrianPath& walk : level.pedestrians)
            for (size_t i = 0; i + 1 < walk.points.size(); ++i)
                if (distanceToSegment(at, walk.points[i], walk.points[i + 1]) < 1.5f) return false;
        for (const Box& w : level.water)
            if (nearBox(w, at, 3)) return false;
        for (const Box& o : level.obstacles)
            if (nearBox(o, at, 3)) return false;
        for (const StreetPiece& s : out)
            if (flatDistance(s.position, at) < 6) return false;
        return !level.truck && flatDistance(level.characterStart.position, at) > 4;
    };
    // Tries one spot only: if it is off the road's ends or not clear, the sign is left out rather
    // than moved.
    auto place = [&](float s, StreetPart part, int variant) {
        const std::optional<RoadPoint> p = pointAlong(road, s);
        if (!p) return;
        const Vector3 dir = direction(road, p->stretch);
        const Vector3 at = p->at + rightOf(dir) * standOff;
        // The face turns to the oncoming bus.
        if (clear(at))
            out.push_back({part,
                           "roadsign" + std::to_string(variant),
                           {at.x, 0, at.z},
                           yawOf(dir) + 180,
                           {0.9f, 2.8f, 0.3f}});
    };
    float walked = 0;
    for (size_t i = 1; i + 1 < road.points.size(); ++i) {
        walked += stretchLength(road, i - 1);
        const float turn = turnAt(road, i);
        if (std::abs(turn) < kSignedBend) continue;
        // Held to the second half of the stretch that leads into the bend, so a short stretch
        // doesn't push the sign back past an earlier bend. With a 30 m stretch ending at 100 m,
        // the choice is between 75 and 85, and 85 wins. Variant 1 marks a left bend, 2 a right
        // one.
        place(std::max(walked - kBendSignAhead, walked - stretchLength(road, i - 1) * 0.5f),
              StreetPart::BendSign, turn > 0 ? 2 : 1);
    }
    if (level.truck) return out;
    // A zone 12 m long centred at 200 m gets its sign at 200 - 6 - 32 = 162 m. Fuel stations and
    // the final stop get one as well.
    for (const ParkingZone& z : zones)
        place(arcOf(road, z.position) - z.size.z * 0.5f - kStopSignAhead, StreetPart::StopAheadSign, 3);
    return out;
}

std::vector<StreetPiece> StreetLayout::parkedCars(const LevelData& level,
                                                  const std::vector<GroundTaken>& taken) {
    std::vector<StreetPiece> out;
    const Road& road = level.road;
    if (!town(level) || road.points.size() < 2) return out;
    const float half = road.width * 0.5f;
    const std::vector<ParkingZone> zones = zonesOf(level);
    const std::vector<StreetPiece> crossingsHere = crossings(level);
    const std::vector<StreetPiece> signsHere = signs(level);
    auto clear = [&](const Vector3& at, const Vector3& size, float yaw) {
        // Half the footprint's diagonal, so no part of the car lies farther than this from its
        // centre. The walkers' check uses it to skip the slow sampled distance for paths that are
        // plainly out of range.
        const float reach = 0.5f * std::hypot(size.x, size.z);
        // Every corner stays in the parking lane: off the driven lanes, short of the kerb.
        const Vector3 along{std::sin(yaw * Mathf::kDeg2Rad), 0, std::cos(yaw * Mathf::kDeg2Rad)};
        const Vector3 across = rightOf(along);
        for (float a : {-0.5f, 0.5f})
            for (float c : {-0.5f, 0.5f}) {
                // With the car 0.08 m off the kerb, these limits leave room for a width of 2.07 m.
                // The van at 2.03 m just fits; a wider shape would be refused in each bay.
                const float d = distanceToRoad(road, at + along * (a * size.z) + across * (c * size.x));
                if (d < half + 0.25f || d > half + kParkingLane + 0.05f) return false;
            }
        // Round a bend a long bus's rear cuts the inside and its nose swings wide, the more the
        // sharper the bend.
        for (size_t i = 1; i + 1 < road.points.size(); ++i) {
            const float turn = std::abs(turnAt(road, i));
            // The distance grows with the bend: a turn of 40 degrees clears 16 + 20 = 36 m around
            // its point.
            if (turn >= kQuietBend && flatDistance(road.points[i], at) < 16 + 0.5f * turn) return false;
        }
        if (flatDistance(road.points.front(), at) < 8 || flatDistance(road.points.back(), at) < 8)
            return false;
        for (const ParkingZone& z : zones)
            if (flatDistance(z.position, at) < z.size.z * 0.5f + 10) return false;
        if (!level.truck) {
            if (flatDistance(level.busStart.position, at) < 16) return false;
            // Keeps the straight line from the character's start to the bus open, with 3 m beyond
            // the car's farthest corner.
            if (distanceToSegment(at, level.characterStart.position, level.busStart.position) < reach + 3)
                return false;
        }
        for (const CheckpointData& c : level.checkpoints)
            if (nearBox(c.zone, at, 3)) return false;
        for (const Box& w : level.water)
            if (nearBox(w, at, 4)) return false;
        for (const Box& o : level.obstacles)
            if (nearBox(o, at, 4)) return false;
        if (level.cutScene && level.cutScene->trigger && nearBox(*level.cutScene->trigger, at, 6))
            return false;
        if (level.cutScene && level.cutScene->revealedCheckpoint &&
            nearBox(*level.cutScene->revealedCheckpoint, at, 6))
            return false;
        for (const StreetPiece& c : crossingsHere)
            if (flatDistance(c.position, at) < kCrossingDepth * 0.5f + reach + 6) return false;
        for (const StreetPiece& s : signsHere)
            if (flatDistance(s.position, at) < reach + 1) return false;
        // A walker (0.35 m round) passes with a step to spare.
        for (const PedestrianPath& walk : level.pedestrians)
            for (size_t i = 0; i + 1 < walk.points.size(); ++i)
                if (distanceToSegment(at, walk.points[i], walk.points[i + 1]) < reach + 1 &&
                    segmentToFootprint(walk.points[i], walk.points[i + 1], at, size, yaw) < 0.9f)
                    return false;
        for (const GroundTaken& t : taken)
            if (footprintsMeet(t, {at, size, yaw}, 0.3f)) return false;
        return true;
    };
    // Numbers the bays, and goes up for empty and refused ones too, so whether one car fits
    // doesn't change the look of the next.
    int n = 0;
    for (size_t i = 0; i + 1 < road.points.size(); ++i) {
        const Vector3 dir = direction(road, i);
        const float len = stretchLength(road, i);
        // Bays start 6 m into a stretch, 6.5 m apart, and stop 6 m short of its end: a 30 m
        // stretch has them at 6, 12.5 and 19 on each side.
        for (float side : {-1.0f, 1.0f})
            for (float s = 6; s + 6 < len; s += 6.5f, ++n) {
                // Some bays stand empty.
                if (hash01(n, 31) < 0.25f) continue;
                // hash01 can return exactly 1, which would give shape 4; the remainder brings it
                // back to 0. The paint below is drawn the same way from six colours.
                const int shape = static_cast<int>(hash01(n, 37) * 4) % 4;
                const Vector3 size = carSize(shape);
                // Kerbside: a hand's breadth off the kerb, the rest of the lane towards the traffic.
                const float across = half + kParkingLane - 0.08f - size.x * 0.5f;
                const Vector3 at = road.points[i] + dir * s + rightOf(dir) * (side * across);
                // Cars on the left are parked facing the other way, with that side's traffic.
                const float yaw = yawOf(dir) + (side < 0 ? 180.0f : 0.0f);
                // A refused bay stays empty; the car isn't tried elsewhere.
                if (!clear(at, size, yaw)) continue;
                out.push_back({StreetPart::ParkedCar,
                               "car" + std::to_string(shape),
                               {at.x, 0, at.z},
                               yaw,
                               size,
                               static_cast<int>(hash01(n, 41) * 6) % 6});
            }
    }
    return out;
}

}  // namespace br
