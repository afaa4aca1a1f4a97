#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace br {

struct LevelData;
struct Road;

/// What a piece of the street is, which decides its look.
enum class StreetPart {
    EdgeLine,
    CentreLine,
    Kerb,
    Verge,
    Crossing,
    CrossingPost,
    BendSign,
    StopAheadSign,
    ParkedCar
};

/// One placed piece of a level's street: a named mesh at a pose and size.
struct StreetPiece {
    StreetPart part = StreetPart::Kerb;
    std::string mesh;           ///< a mesh name the art library builds ("kerb", "car2")
    Vector3 position{0, 0, 0};  ///< metres, where the mesh's origin stands
    float yawDegrees = 0;       ///< degrees
    Vector3 size{1, 1, 1};      ///< metres, what the mesh is stretched to
    int paint = 0;              ///< a parked car's colour, an index into the street's palette
};

/// The ground something already stands on (a tree, a lamp's pole, a house), as an upright box's
/// footprint: a parked car keeps off it.
struct GroundTaken {
    Vector3 center{0, 0, 0};  ///< metres
    Vector3 size{1, 1, 1};    ///< metres; only x and z count
    float yawDegrees = 0;     ///< degrees
};

/// Lays out a level's street from its data: the painted lines along the road's points (so they
/// bend with it), its edges (a town's parking lane, kerb and pavement, or a country verge), zebra
/// crossings where a walker's path crosses the road and, in a town, a little beyond each stop,
/// with a post at each end, warning signs before bends and stops, and the cars parked along a
/// town's streets. Plain data: a scene builder turns it into objects.
class StreetLayout {
  public:
    /// Metres of a town street beyond the road's edge: the parking lane, the kerb stone and the
    /// pavement behind it.
    static constexpr float kParkingLane = 2.4f;
    static constexpr float kKerb = 0.25f;
    static constexpr float kPavement = 2.6f;
    static constexpr float kKerbHeight = 0.15f;
    /// Metres of flat verge beside a country or desert road.
    static constexpr float kVerge = 1.6f;
    /// The painted lines: an edge line this far in from each edge, a centre dash every so often.
    static constexpr float kEdgeLineInset = 0.45f;
    static constexpr float kLineWidth = 0.15f;
    static constexpr float kDashLength = 4.0f;
    static constexpr float kDashEvery = 12.0f;
    /// Metres along the road a zebra crossing covers.
    static constexpr float kCrossingDepth = 3.0f;
    /// Metres from the far end of a town stop's zone to the near edge of the crossing after it,
    /// where the passengers who got off cross; and the least metres along the road from that
    /// crossing's middle to a bend, which a crossing is not laid nearer (a bus swinging round it
    /// would cut over the stripes, and a walker could not see it coming).
    static constexpr float kCrossingBeyondStop = 4.0f;
    static constexpr float kCrossingFromBend = 10.0f;
    /// A crossing post: metres behind the road's edge beyond a town's kerb (or a verge), and its size.
    static constexpr float kPostBehindEdge = 0.6f;
    static constexpr Vector3 kPostSize{0.44f, 2.97f, 0.44f};
    /// Metres a bend sign stands before the bend, a stop sign before the stop.
    static constexpr float kBendSignAhead = 25.0f;
    static constexpr float kStopSignAhead = 32.0f;
    /// Degrees of turn from which a bend gets a sign, and from which parked cars keep away.
    static constexpr float kSignedBend = 25.0f;
    static constexpr float kQuietBend = 8.0f;

    /// Whether the level's streets are a town's (kerbs, pavements, parked cars).
    static bool town(const LevelData& level);
    /// Metres from the road's edge to the outer edge of what lines it (a town's pavement, a verge).
    static float edgeWidth(const LevelData& level);

    /// The road's centre line moved `offset` metres to the right (negative: left), corners mitred
    /// so each stretch stays parallel to its part of the road.
    static std::vector<Vector3> offsetLine(const Road& road, float offset);

    /// The edge lines and the centre dashes.
    static std::vector<StreetPiece> markings(const Road& road);
    /// The strips along both edges, and the wedges that close them round the outside of bends.
    static std::vector<StreetPiece> edges(const LevelData& level);
    /// A crossing wherever a walker's path crosses the road.
    static std::vector<StreetPiece> walkerCrossings(const LevelData& level);
    /// In a town, a crossing a few metres beyond each passenger stop, across its stretch of road;
    /// none where a bend, a checkpoint, water, a volume, the start or another stop's zone lies
    /// too near, nor after a fuel station or on a truck's route.
    static std::vector<StreetPiece> stopCrossings(const LevelData& level);
    /// Every crossing: the walkers', then the stops' that lie on none of them.
    static std::vector<StreetPiece> crossings(const LevelData& level);
    /// A post at each end of every crossing, just behind the road's edge (a town's kerb).
    static std::vector<StreetPiece> crossingPosts(const LevelData& level);
    /// Bend signs before the sharper bends and stop signs before the stops, on the right.
    static std::vector<StreetPiece> signs(const LevelData& level);
    /// A town's parked cars, in the parking lane beyond the driven lanes, kept off the stops and
    /// the bends, the starts, the crossings, the walkers' paths, the level's volumes and `taken`.
    static std::vector<StreetPiece> parkedCars(const LevelData& level, const std::vector<GroundTaken>& taken);

    /// The sizes of the four parked-car shapes ("car0".."car3"), metres: width, height, length.
    static Vector3 carSize(int shape);
};

}  // namespace br
