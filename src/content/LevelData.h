#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/LevelRules.h"
#include "platform/core/Math.h"

namespace br {

/// Weather announced by a weather zone.
enum class WeatherKind { Rain, Snow };

/// A place and heading on the ground. Yaw is degrees about +Y; positive turns +Z towards +X.
struct Pose {
    Vector3 position{0, 0, 0};  ///< metres
    float yawDegrees = 0;       ///< degrees
};

/// An upright box: centre, full size along its own axes, turned by yaw about +Y.
/// With yaw 0 the size's x runs along world X and z along world Z.
struct Box {
    Vector3 center{0, 0, 0};  ///< metres
    Vector3 size{1, 1, 1};    ///< metres, each > 0
    float yawDegrees = 0;     ///< degrees
};

/// The drivable road: a polyline along its centre with a constant width.
/// Points follow the driving order, from the start towards the final stop.
struct Road {
    float width = 9;              ///< metres, kerb to kerb
    std::vector<Vector3> points;  ///< metres, at least two, consecutive points apart
};

/// A parking zone the bus must stand in until its dwell has passed.
/// The bus must face `yawDegrees`; `size` is measured in that heading's frame:
/// x across the bus, y height, z along the bus. (A scene builder turns the trigger so that its local
/// right axis points along the required heading, i.e. the trigger's yaw is `yawDegrees - 90`.)
struct ParkingZone {
    Vector3 position{0, 0, 0};  ///< metres, centre of the zone on the road
    float yawDegrees = 0;       ///< heading the bus must face, degrees
    Vector3 size{6, 3, 18};     ///< metres
    float dwellSeconds = 3;     ///< game seconds the bus must stay; for a fuel station, the time to fill up
};

/// A stop along the route: a passenger stop or a fuel station.
struct StopData {
    ParkingZone zone;
    /// How many of the waiting passengers get a seat here: 1, 2 or 3 (0 for a fuel station).
    int passengersToPick = 0;
    /// Where the waiting passenger figures stand, in the order the stop hands out seats.
    std::vector<Vector3> waitingPassengers;
    /// The zone fills the fuel gauge instead of taking passengers. A level's fuel station stays hidden
    /// until a passenger stop with `opensFuelStation` has completed.
    bool fuelStation = false;
    /// After this three-passenger stop completes, the level's fuel station and its checkpoint appear.
    bool opensFuelStation = false;
};

/// A trigger the vehicle passes through. An animated checkpoint is a gate that opens on approach.
struct CheckpointData {
    Box zone;
    bool animated = false;
};

/// A weather zone that warns of rain or snow ahead.
struct WeatherZone {
    WeatherKind kind = WeatherKind::Rain;
    Box zone;
};

/// A pedestrian walking a path of waypoints.
struct PedestrianPath {
    std::vector<Vector3> points;  ///< metres, at least two
    float speed = 1.4f;           ///< metres per second, walking pace
    bool loop = false;            ///< walks back to the first point after the last
};

/// The level's cut scene. On animal-truck levels it plays at level start and has no trigger;
/// on bus levels it plays when the bus drives into `trigger`.
struct CutSceneData {
    float seconds = 5;                      ///< length of the timeline, game seconds
    std::optional<Box> trigger;             ///< volume that starts it on a bus level
    std::optional<Box> revealedCheckpoint;  ///< checkpoint (with its arrow) shown once it has played
};

/// The animal truck's start and its herd's pick-up and drop-off points.
struct TruckData {
    Pose start;
    Box pickUp;
    Box dropOff;
};

/// A prop's own motion: spinning about a local axis, or gliding to a point and staying there.
struct PropMotion {
    enum class Kind { None, Spin, Glide };
    Kind kind = Kind::None;
    int axis = 1;         ///< spin: local axis 0 x, 1 y, 2 z
    float speed = 0;      ///< spin: degrees per second; glide: metres per second
    Vector3 to{0, 0, 0};  ///< glide: where it goes, metres
};

/// One placed prop: a mesh the art library knows, by name.
struct PropData {
    std::string mesh;
    Vector3 position{0, 0, 0};  ///< metres
    float yawDegrees = 0;
    Vector3 size{1, 1, 1};  ///< metres
    Color colour{1, 1, 1, 1};
    bool solid = false;  ///< a box collider of its size stops vehicles
    /// Appears during the level's cut scene and stays (what the cut scene shows).
    bool cutScene = false;
    PropMotion motion;
};

/// A row of props along the road: one every `every` metres at `offset` metres beyond the kerb.
struct RoadsideRow {
    std::string mesh;
    float every = 20;       ///< metres along the road
    float offset = 6;       ///< metres from the kerb outwards
    int side = 0;           ///< -1 left, 1 right, 0 both
    Vector3 size{1, 1, 1};  ///< metres; varied a little along the row
    Color colour{1, 1, 1, 1};
    bool solid = false;
};

/// What surrounds the road: the ground, the rows along it and the level's own landmarks.
struct SceneryData {
    Color ground{0.44f, 0.63f, 0.31f, 1};
    std::string groundTexture = "grass";
    /// Town streets: kerbs with a parking lane and a pavement, parked cars along them. Elsewhere
    /// the road keeps a flat verge.
    bool town = false;
    std::vector<RoadsideRow> roadside;
    std::vector<PropData> props;
};

/// A roaming animal of the truck levels: walks its path while the truck is near.
struct RoamingAnimal {
    std::string kind = "cow";  ///< mesh name
    std::vector<Vector3> points;
    float radius = 10;  ///< metres: the trigger around it
};

/// The herd, the cowboy and the animals around the truck route.
struct AnimalData {
    std::string herd = "cow";
    Pose cowboy;
    std::vector<RoamingAnimal> roaming;
};

/// Everything one level places in the gameplay scene. Plain data: a scene builder turns it into
/// tagged objects, triggers and controller fields.
struct LevelData {
    int number = 1;  ///< 1..kLevelCount
    LevelKind kind = LevelKind::Bus;
    Pose busStart;        ///< bus levels only
    Pose characterStart;  ///< bus levels only: where the driver starts on foot
    Road road;
    std::vector<StopData> stops;           ///< in driving order; bus levels only
    std::optional<ParkingZone> finalStop;  ///< always set on bus levels
    std::vector<CheckpointData> checkpoints;
    std::vector<Box> water;      ///< driving in fails the level
    std::vector<Box> obstacles;  ///< solid; hitting one fails the level
    std::optional<CutSceneData> cutScene;
    std::vector<WeatherZone> weather;
    std::vector<PedestrianPath> pedestrians;
    float timerSeconds = 0;  ///< level timer in seconds; 0 means the level has no timer
    bool desertProps = false;
    bool sandstorm = false;
    /// Seats the level hands out over all its stops; the sum of the stops' passengersToPick.
    int passengers = 0;
    std::optional<TruckData> truck;      ///< animal-truck levels only
    std::optional<SceneryData> scenery;  ///< the level's own surroundings
    std::optional<AnimalData> animals;   ///< animal-truck levels only
};

/// Text names used in level files ("bus", "animalTruck", "rain", "snow").
std::string_view toString(LevelKind kind);
std::string_view toString(WeatherKind kind);

/// Horizontal (XZ) distance in metres from `point` to the road's centre line.
float distanceToRoad(const Road& road, const Vector3& point);

/// Length of the road's centre line in metres.
float roadLength(const Road& road);

/// True when the horizontal footprint of `box` overlaps the road surface (kerb to kerb).
bool boxTouchesRoad(const Road& road, const Box& box);

/// Horizontal (XZ) distance in metres from the footprint of `box` to the road's centre line;
/// 0 when the centre line crosses it.
float boxDistanceToRoad(const Road& road, const Box& box);

/// The clear ground a fail trigger keeps beyond the kerb: one lane, half the road's width, metres.
/// A bus that wobbles out of its lane lands on this verge, not in the water.
float vergeWidth(const Road& road);

/// A fail trigger (water or a game-over obstacle) standing within the verge of the road.
struct HazardInVerge {
    std::string field;  ///< the level file's field that places it: "water[1]", "obstacles[0]"
    float beyondKerb;   ///< metres from the kerb to its nearest edge; below vergeWidth(road)
};

/// The level's fail triggers closer to the road than its kerb plus the verge, water first, in file order.
std::vector<HazardInVerge> hazardsInVerge(const LevelData& level);

}  // namespace br
