/*
 * Turns level files in JSON into LevelData, or into a list of errors that name the field at fault.
 * Loading all levels goes through the fixed level numbers; each file is parsed by a JsonReader,
 * read field by field by LevelParser, then passed to finish, which checks the build budget and
 * warns of fail triggers near the road. One JsonReader is shared by these steps for each file and
 * collects their errors, so parsing carries on after a bad field and a single run can report
 * several mistakes. The level that parsing returns may therefore hold defaults, and must not be
 * used until the reader has been checked for errors.
 */
#include "content/LevelLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/JsonReader.h"
#include "platform/core/Log.h"
#include "platform/render/MeshNames.h"
#include "platform/render/TextureNames.h"

namespace br {

namespace {

using Json = JsonReader::Json;
using Object = JsonReader::Object;

// Level space is a few kilometres across at most; anything larger is a typo. A zone thinner than
// 5 cm could not be driven into and makes a degenerate collision shape.
constexpr NumberRule kCoordinate{-5000, 5000, false, "a coordinate in metres from -5000 to 5000"};
// Applied to each of the three components, so flat boxes with a zero height are refused as well.
constexpr NumberRule kSizeComponent{0.05, 2000, false, "a size in metres from 0.05 to 2000"};
// Metres. readRoad refuses road points closer together than this, which also rules out repeated
// points and so segments without a direction.
constexpr float kMinRoadPointGap = 0.5f;

// Wording for error messages only; the limits themselves are in kCoordinate and kSizeComponent,
// and the two must be changed together.
constexpr std::string_view kPosition = "a position [x, y, z] in metres, each from -5000 to 5000";
constexpr std::string_view kSize = "a size [x, y, z] in metres, each from 0.05 to 2000";

// A full turn either way is accepted, so the same heading can be written as 270 or as -90.
constexpr NumberRule kYaw{-360, 360, false, "a yaw in degrees from -360 to 360"};
// True marks the rules whose wording shuts out the lower bound itself: a dwell of 0 is refused,
// while the timer below accepts 0 because it means no timer.
constexpr NumberRule kDwell{0, 600, true, "a number of seconds > 0 (at most 600)"};
constexpr NumberRule kTimer{0, 7200, false, "a number of seconds >= 0 (0 = no timer, at most 7200)"};
constexpr NumberRule kCutSceneLength{0, 300, true, "a number of seconds > 0 (at most 300)"};
constexpr NumberRule kRoadWidth{4, 30, false, "a road width in metres from 4 to 30"};
constexpr NumberRule kWalkSpeed{0, 10, true, "a speed in metres per second > 0 (at most 10)"};
// Signed, unlike the other speeds, so that a prop can spin either way round.
constexpr NumberRule kSpinSpeed{-20000, 20000, false, "a spin in degrees per second from -20000 to 20000"};
constexpr NumberRule kGlideSpeed{0, 100, true, "a speed in metres per second > 0 (at most 100)"};
// The lower limit also bounds how many props a row can place, since roadsideCount divides the
// road's length by this spacing.
constexpr NumberRule kSpacing{2, 500, false, "a spacing in metres from 2 to 500"};
constexpr NumberRule kOffset{0, 1000, false, "a distance in metres from 0 to 1000"};
constexpr NumberRule kTriggerRadius{1, 100, false, "a radius in metres from 1 to 100"};

// Figures a stop needs for the seats it hands out: two seats are drawn one from the first two
// figures and one from the rest, so two seats need three figures.
int figuresNeeded(int passengersToPick) {
    // One seat needs one figure. Three seats need three, one for each seat, which is the same
    // number that two seats need.
    return passengersToPick == 1 ? 1 : 3;
}

// Reads one level document top down and records each problem in the shared JsonReader instead of
// stopping. Reading helpers come in two sorts: those that open a nested object also reject its
// unknown keys, while the "Fields" helpers read from an object the caller opened and leave that
// rejection to the caller, who may have more keys to read.
class LevelParser {
  public:
    // Keeps a reference, so the reader must outlive the parser; finish needs it afterwards for the
    // collected errors.
    explicit LevelParser(JsonReader& reader) : m_reader(reader) {}

    // The order matters at the top: the number selects the rules, and the kind decides which of
    // the later fields are read and which are forbidden. The result is complete only if the reader
    // holds no errors afterwards.
    LevelData parse(const Json& document) {
        LevelData level;
        Object root(m_reader, &document, "");
        if (!root.valid()) return level;

        const std::string expectedNumber =
            "a level number from " + std::to_string(kFirstLevel) + " to " + std::to_string(kLastLevel);
        level.number = root.integer("number", kFirstLevel, kLastLevel, expectedNumber, kFirstLevel);
        // The rules fixed for this level number. The file repeats some of them (kind, desertProps,
        // sandstorm), and the checks below refuse a file that disagrees with them.
        const LevelRules rules = levelRules(level.number);
        level.kind = readKind(root);
        const bool truck = level.kind == LevelKind::AnimalTruck;
        checkKind(root, level, rules);

        level.passengers = root.integer("passengers", 0, 1000, "a whole number of passengers >= 0");
        level.timerSeconds = static_cast<float>(root.number("timerSeconds", kTimer));
        level.desertProps = root.boolean("desertProps");
        level.sandstorm = root.boolean("sandstorm");
        checkFlag(root, "desertProps", level.desertProps, rules.desertProps, level.number);
        checkFlag(root, "sandstorm", level.sandstorm, rules.sandstorm, level.number);

        level.road = readRoad(root);

        // A truck level and a bus level use different fields. Each branch forbids what belongs
        // only to the other, so a leftover field is reported with a reason instead of being
        // dropped in silence.
        if (truck) {
            constexpr std::string_view kWhy = "not used on animal-truck levels";
            root.forbid("busStart", kWhy);
            root.forbid("characterStart", kWhy);
            root.forbid("stops", kWhy);
            root.forbid("finalStop", kWhy);
            level.truck = readTruck(root);
            // Seats are handed out at stops, which a truck level does not have, so the total has
            // to be 0.
            if (level.passengers != 0) m_reader.failWith("passengers", "expected 0 on an animal-truck level");
        } else {
            root.forbid("truck", "only animal-truck levels have a truck");
            level.busStart = readPose(root, "busStart");
            level.characterStart = readPose(root, "characterStart");
            // Only errors added by readStops count here. A mistake in an earlier field, such as
            // the road, does not hold back the check of the seat totals.
            const std::size_t errorsBefore = m_reader.errors().size();
            level.stops = readStops(root);
            // Seat totals are only worth checking once every stop read cleanly.
            if (m_reader.errors().size() == errorsBefore) checkStops(level);
            level.finalStop = readZone(Object(m_reader, root.required("finalStop", "the final stop { ... }"),
                                              root.pathOf("finalStop")));
        }

        // The lambda adds "animated" to the box's own fields in the same JSON object; readList
        // rejects unknown keys after it returns, when both have been read.
        level.checkpoints = readList<CheckpointData>(root, "checkpoints", [this](Object& item) {
            CheckpointData checkpoint;
            checkpoint.zone = readBoxFields(item);
            checkpoint.animated = item.boolean("animated", false);
            return checkpoint;
        });
        level.water = readBoxList(root, "water");
        level.obstacles = readBoxList(root, "obstacles");
        level.weather = readList<WeatherZone>(root, "weather", [this](Object& item) {
            WeatherZone zone;
            zone.kind = readWeatherKind(item);
            zone.zone = readBoxFields(item);
            return zone;
        });
        level.pedestrians = readList<PedestrianPath>(root, "pedestrians", [this](Object& item) {
            PedestrianPath path;
            path.points = readPoints(item, "points", "a list of at least 2 positions [x, y, z]");
            path.speed = static_cast<float>(item.number("speed", kWalkSpeed));
            path.loop = item.boolean("loop", false);
            return path;
        });
        // Needs the level's rules as well as its kind, because the rules decide whether a bus
        // level must have a cut scene and whether it reveals a checkpoint.
        level.cutScene = readCutScene(root, rules, truck);
        if (root.optional("scenery") != nullptr) level.scenery = readScenery(root);
        // Optional on a truck level and forbidden on a bus level. The else-if keeps a truck level
        // without a herd from falling into the forbid branch.
        if (truck && root.optional("animals") != nullptr)
            level.animals = readAnimals(root);
        else if (!truck)
            root.forbid("animals", "only animal-truck levels have a herd");

        // Has to stay last: by now the code above has asked for, or forbidden, each key it knows.
        // A new field must be read before this call.
        root.rejectUnknown();
        return level;
    }

  private:
    // A missing or unknown kind is recorded as an error and Bus is returned as a stand-by, so that
    // the rest of the document can still be read as a bus level. The error keeps that level from
    // being returned to the caller.
    LevelKind readKind(Object& root) {
        constexpr std::string_view kExpected = "\"bus\" or \"animalTruck\"";
        const Json* value = root.required("kind", kExpected);
        if (value == nullptr) return LevelKind::Bus;
        if (*value == "bus") return LevelKind::Bus;
        if (*value == "animalTruck") return LevelKind::AnimalTruck;
        m_reader.fail("kind", kExpected, *value);
        return LevelKind::Bus;
    }

    // Compares the file's kind with the one the rules fix for its number. A missing kind is passed
    // over, because readKind has already asked for it as a required field and a second message
    // would add nothing.
    void checkKind(Object& root, const LevelData& level, const LevelRules& rules) {
        if (root.optional("kind") == nullptr || level.kind == rules.kind) return;
        m_reader.failWith("kind", "expected \"" + std::string(toString(rules.kind)) + "\" for level " +
                                      std::to_string(level.number) + ", got \"" +
                                      std::string(toString(level.kind)) + "\"");
    }

    // Checks a flag that the rules already decide. If the rules want a sandstorm and the file says
    // false, the message reads "expected true for level N, got false".
    void checkFlag(Object& root, std::string_view key, bool value, bool expected, int number) {
        const Json* raw = root.optional(key);
        // A missing or non-boolean value is not a disagreement with the rules; the boolean call in
        // parse deals with it, and comparing the fallback value here would give a misleading
        // message.
        if (raw == nullptr || !raw->is_boolean() || value == expected) return;
        m_reader.failWith(std::string(key), std::string("expected ") + (expected ? "true" : "false") +
                                                " for level " + std::to_string(number) + ", got " +
                                                (value ? "true" : "false"));
    }

    // Opens the object under the key with its full path, so that errors inside a nested pose, such
    // as the truck's start, name the whole way down to it.
    Pose readPose(Object& parent, std::string_view key) {
        Object item(m_reader, parent.required(key, "a pose { \"position\": [x, y, z], \"yaw\": degrees }"),
                    parent.pathOf(key));
        Pose pose;
        if (!item.valid()) return pose;
        pose.position = item.vector3("position", kPosition, kCoordinate);
        pose.yawDegrees = static_cast<float>(item.number("yaw", kYaw));
        item.rejectUnknown();
        return pose;
    }

    // Reads only the three box fields and does not reject unknown keys, because checkpoints and
    // weather zones keep "animated" or "kind" beside them in the same object.
    Box readBoxFields(Object& item) {
        Box box;
        if (!item.valid()) return box;
        box.center = item.vector3("center", kPosition, kCoordinate);
        box.size = item.vector3("size", kSize, kSizeComponent);
        // A box may leave its yaw out and then lies along the world axes. Poses and parking zones
        // pass no default, since their heading matters to the player's start or to parking.
        box.yawDegrees = static_cast<float>(item.number("yaw", kYaw, 0.0));
        return box;
    }

    // For a box that has an object of its own under the key. Nothing else may stand in that
    // object, so the unknown keys are rejected here.
    Box readBox(Object& parent, std::string_view key) {
        Object item(m_reader, parent.required(key, "a box { \"center\", \"size\", \"yaw\" }"),
                    parent.pathOf(key));
        Box box = readBoxFields(item);
        item.rejectUnknown();
        return box;
    }

    std::vector<Box> readBoxList(Object& root, std::string_view key) {
        return readList<Box>(root, key, [this](Object& item) { return readBoxFields(item); });
    }

    // Reads an optional list of objects; every entry is read, so one pass reports all of them.
    template <class T, class ReadItem>
    std::vector<T> readList(Object& root, std::string_view key, ReadItem readItem) {
        std::vector<T> items;
        // The minimum of 0 and the final false make the list optional: a level without the key
        // gets an empty list, just like one with "[ ]".
        const Json* list = root.array(key, 0, "a list [ ... ]", false);
        if (list == nullptr) return items;
        for (std::size_t i = 0; i < list->size(); ++i) {
            // The path uses the position in the file, not in items, so it still points at the
            // right entry after an earlier one has been skipped.
            Object item(m_reader, &(*list)[i], indexPath(root.pathOf(key), i));
            if (!item.valid()) continue;
            // readItem must read all the keys an entry may have, because unknown ones are rejected
            // straight after it.
            items.push_back(readItem(item));
            item.rejectUnknown();
        }
        return items;
    }

    // Needs at least two points, as one point makes neither a road segment nor a path to walk.
    // Each entry adds a point whatever its contents, so positions in the result match those in the
    // file, and readRoad can use its index in messages.
    std::vector<Vector3> readPoints(Object& item, std::string_view key, std::string_view expected) {
        std::vector<Vector3> points;
        const Json* list = item.array(key, 2, expected);
        if (list == nullptr) return points;
        for (std::size_t i = 0; i < list->size(); ++i)
            points.push_back(
                m_reader.vector3((*list)[i], indexPath(item.pathOf(key), i), kPosition, kCoordinate));
        return points;
    }

    Road readRoad(Object& root) {
        Road road;
        Object item(m_reader, root.required("road", "the road { \"width\", \"points\" }"), "road");
        if (!item.valid()) return road;
        road.width = static_cast<float>(item.number("width", kRoadWidth));
        road.points = readPoints(item, "points", "a list of at least 2 road points [x, y, z]");
        // Starts at 1 and blames the later point of each pair. Points at z 0, 10 and 10.3 on a
        // straight line give gaps of 10 and 0.3, so index 2 is reported.
        for (std::size_t i = 1; i < road.points.size(); ++i) {
            if (distance(road.points[i - 1], road.points[i]) < kMinRoadPointGap)
                m_reader.failWith(indexPath("road.points", i),
                                  "expected a point at least 0.5 m from the previous one");
        }
        item.rejectUnknown();
        return road;
    }

    // The part that a stop and the final stop have in common. A stop keeps its passenger fields in
    // the same object, so rejecting unknown keys is left to readStop's caller or to readZone.
    ParkingZone readZoneFields(Object& item) {
        ParkingZone zone;
        if (!item.valid()) return zone;
        zone.position = item.vector3("position", kPosition, kCoordinate);
        zone.yawDegrees = static_cast<float>(item.number("yaw", kYaw));
        zone.size = item.vector3("size", kSize, kSizeComponent);
        zone.dwellSeconds = static_cast<float>(item.number("dwell", kDwell));
        return zone;
    }

    // Takes the Object by value because parse hands it a temporary. Used for the final stop, which
    // has no fields beyond the zone's.
    ParkingZone readZone(Object item) {
        ParkingZone zone = readZoneFields(item);
        item.rejectUnknown();
        return zone;
    }

    // Unlike the lists read by readList, stops are required and there must be at least one. Order
    // is kept, as it is the driving order.
    std::vector<StopData> readStops(Object& root) {
        std::vector<StopData> stops;
        const Json* list = root.array("stops", 1, "a list of at least one stop");
        if (list == nullptr) return stops;
        for (std::size_t i = 0; i < list->size(); ++i) {
            Object item(m_reader, &(*list)[i], indexPath("stops", i));
            if (!item.valid()) continue;
            stops.push_back(readStop(item));
            item.rejectUnknown();
        }
        return stops;
    }

    // Reads one of two shapes: a fuel station, which is only a zone, or a passenger stop with
    // seats and waiting figures. Checks that need the other stops are made later in checkStops.
    StopData readStop(Object& item) {
        StopData stop;
        stop.zone = readZoneFields(item);
        stop.fuelStation = item.boolean("fuelStation", false);
        stop.opensFuelStation = item.boolean("opensFuelStation", false);
        // Returns before the passenger fields are read, leaving passengersToPick at 0 and the
        // waiting list empty; checkStops can then add up the seats without treating fuel stations
        // apart.
        if (stop.fuelStation) {
            constexpr std::string_view kWhy = "a fuel station takes no passengers";
            item.forbid("passengersToPick", kWhy);
            item.forbid("waiting", kWhy);
            if (stop.opensFuelStation)
                m_reader.failWith(item.pathOf("opensFuelStation"), "expected false on a fuel station");
            return stop;
        }
        stop.passengersToPick = item.integer("passengersToPick", 1, 3, "a number of seats from 1 to 3");
        const Json* waiting = item.array("waiting", 1, "a list of waiting passenger positions [x, y, z]");
        if (waiting == nullptr) return stop;
        for (std::size_t i = 0; i < waiting->size(); ++i)
            stop.waitingPassengers.push_back(m_reader.vector3(
                (*waiting)[i], indexPath(item.pathOf("waiting"), i), kPosition, kCoordinate));
        // Checks the figures against the seats. A stop with passengersToPick 2 and two positions
        // is refused, since figuresNeeded(2) is 3; with passengersToPick 1 a single position is
        // enough.
        const int needed = figuresNeeded(stop.passengersToPick);
        if (static_cast<int>(waiting->size()) < needed)
            m_reader.failWith(item.pathOf("waiting"), "expected at least " + std::to_string(needed) +
                                                          " waiting passengers for passengersToPick " +
                                                          std::to_string(stop.passengersToPick) + ", got " +
                                                          std::to_string(waiting->size()));
        return stop;
    }

    // Checks what no single stop can show: the seat total and the pairing of the fuel station with
    // the stop that opens it. Stops of 1, 3 and 2 seats need "passengers" to be 6. Call it only
    // when the stops were read without errors, or the sums would be off and add false messages.
    void checkStops(const LevelData& level) {
        int seats = 0, fuelStations = 0, openers = 0;
        for (std::size_t i = 0; i < level.stops.size(); ++i) {
            const StopData& stop = level.stops[i];
            seats += stop.passengersToPick;
            fuelStations += stop.fuelStation ? 1 : 0;
            if (!stop.opensFuelStation) continue;
            ++openers;
            // The fuel station may only be opened by a three-seat stop. This also turns away
            // openers with one or two seats, which readStop lets through.
            if (stop.passengersToPick != 3)
                m_reader.failWith(indexPath("stops", i) + ".opensFuelStation",
                                  "expected only on a stop with passengersToPick 3");
        }
        if (seats != level.passengers)
            m_reader.failWith("passengers", "expected " + std::to_string(seats) +
                                                ", the sum of the stops' passengersToPick, got " +
                                                std::to_string(level.passengers));
        if (fuelStations > 1) m_reader.failWith("stops", "expected at most one fuel station");
        // Together with the limit above, this leaves two valid cases: no station and no opener, or
        // one of each. A station without an opener would stay hidden, and an opener without a
        // station would have nothing to show.
        if (fuelStations != openers)
            m_reader.failWith("stops", "expected a fuel station exactly when one stop has opensFuelStation");
    }

    // All three parts are required. They are read through item and not through root, so their
    // error paths begin with the truck.
    TruckData readTruck(Object& root) {
        TruckData truck;
        Object item(m_reader, root.required("truck", "the truck { \"start\", \"pickUp\", \"dropOff\" }"),
                    "truck");
        if (!item.valid()) return truck;
        truck.start = readPose(item, "start");
        truck.pickUp = readBox(item, "pickUp");
        truck.dropOff = readBox(item, "dropOff");
        item.rejectUnknown();
        return truck;
    }

    // Falls back to Rain after recording the error, so that the zone's box is still read and its
    // mistakes are reported in the same run.
    WeatherKind readWeatherKind(Object& item) {
        constexpr std::string_view kExpected = "\"rain\" or \"snow\"";
        const Json* value = item.required("kind", kExpected);
        if (value == nullptr) return WeatherKind::Rain;
        if (*value == "rain") return WeatherKind::Rain;
        if (*value == "snow") return WeatherKind::Snow;
        m_reader.fail(item.pathOf("kind"), kExpected, *value);
        return WeatherKind::Rain;
    }

    // Covers three cases. A truck level must have a cut scene but no trigger, as it plays at the
    // start. A bus level whose rules call for a triggered one must have both. Another bus level
    // may leave the cut scene out, but if it has one, a trigger is needed too, or nothing would
    // start it.
    std::optional<CutSceneData> readCutScene(Object& root, const LevelRules& rules, bool truck) {
        const bool needed = truck || rules.triggeredCutScene;
        const Json* value = needed ? root.required("cutScene", "the cut scene { \"seconds\", ... }")
                                   : root.optional("cutScene");
        if (value == nullptr) return std::nullopt;
        Object item(m_reader, value, "cutScene");
        if (!item.valid()) return std::nullopt;
        CutSceneData scene;
        scene.seconds = static_cast<float>(item.number("seconds", kCutSceneLength));
        if (truck) {
            // Forbidden rather than ignored, so that nobody expects driving into a box to start
            // this cut scene.
            item.forbid("trigger", "an animal-truck level plays its cut scene at the start");
        } else if (rules.triggeredCutScene || item.optional("trigger") != nullptr) {
            scene.trigger = readBox(item, "trigger");
        } else {
            // Reached only on a bus level whose rules do not ask for a cut scene but whose file
            // has one without a trigger. In the branch above, readBox asks for the trigger itself.
            m_reader.failWith("cutScene.trigger", "missing; expected a box that starts the cut scene");
        }
        // Decided by the rules alone: the box is required where they reveal a checkpoint and
        // refused elsewhere.
        if (rules.revealsCheckpointAfterCutScene)
            scene.revealedCheckpoint = readBox(item, "revealedCheckpoint");
        else
            item.forbid("revealedCheckpoint", "this level reveals no checkpoint after its cut scene");
        item.rejectUnknown();
        return scene;
    }

    // Mesh names are short lower-case words ("palm", "house", "cow"), each one the art library
    // builds: a name it does not know would be drawn as a plain box.
    std::string readMesh(Object& item, std::string_view key) {
        std::string mesh = readWord(item, key, "a mesh name of lower-case letters");
        // The spelling is tested again because readWord returns a malformed word after reporting
        // it. Without this test "Palm2" would be reported twice, once for its letters and once as
        // an unknown mesh.
        if (!mesh.empty() && isWord(mesh) && !MeshNames::isWord(mesh))
            m_reader.failWith(
                item.pathOf(key),
                "expected the name of a mesh the game builds (\"palm\", \"house\", \"rock\", \"cow\", "
                "...), got \"" +
                    mesh + "\"");
        return mesh;
    }

    // Texture names are lower-case words the art library paints ("grass", "sand", "snow").
    std::string readTexture(Object& item, std::string_view key) {
        std::string texture = readWord(item, key, "a texture name of lower-case letters");
        // Same order as in readMesh: only a well-formed word is looked up, so a misspelt one gives
        // one message.
        if (!texture.empty() && isWord(texture) && !TextureNames::isName(texture))
            m_reader.failWith(
                item.pathOf(key),
                "expected the name of a texture the game paints (\"grass\", \"sand\", \"snow\", "
                "\"concrete\", ...), got \"" +
                    texture + "\"");
        return texture;
    }

    // Accepts 1 to 24 letters from a to z. Capitals, digits, spaces and underscores fail, so names
    // can never carry a path or a file extension.
    static bool isWord(const std::string& text) {
        return !text.empty() && text.size() <= 24 &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    }

    // A short lower-case word: a texture's or a mesh's name.
    std::string readWord(Object& item, std::string_view key, std::string_view expected) {
        // The word is returned even when it is malformed; callers test it with isWord before
        // looking it up.
        std::string word = item.string(key, expected);
        if (!isWord(word) && !word.empty())
            m_reader.failWith(item.pathOf(key), "expected " + std::string(expected));
        return word;
    }

    // Reads from the prop's own object, so the caller rejects unknown keys. Without "spin" or
    // "glideTo" the kind stays None and the prop stands still.
    PropMotion readMotion(Object& item) {
        PropMotion motion;
        if (const Json* spin = item.optional("spin")) {
            // "spin" is an object with its own axis and speed, and is closed here with its own
            // check for unknown keys. "glideTo" is a bare position, which is why its speed sits
            // beside it in the prop as "glideSpeed".
            Object s(m_reader, spin, item.pathOf("spin"));
            if (!s.valid()) return motion;
            motion.kind = PropMotion::Kind::Spin;
            motion.axis = s.integer("axis", 0, 2, "a local axis: 0 x, 1 y, 2 z");
            motion.speed = static_cast<float>(s.number("speed", kSpinSpeed));
            s.rejectUnknown();
        }
        if (const Json* glide = item.optional("glideTo")) {
            // A prop has a single kind and speed, so it cannot do both. The glide values replace
            // the spin after the error is recorded.
            if (motion.kind != PropMotion::Kind::None)
                m_reader.failWith(item.pathOf("glideTo"),
                                  "expected either \"spin\" or \"glideTo\", not both");
            motion.kind = PropMotion::Kind::Glide;
            motion.to = m_reader.vector3(*glide, item.pathOf("glideTo"), kPosition, kCoordinate);
            motion.speed = static_cast<float>(item.number("glideSpeed", kGlideSpeed));
        }
        return motion;
    }

    // parse calls this only when "scenery" is present, so asking for it again here finds it. A
    // level without the key keeps its scenery unset, which levelCost and checkBudget test for.
    SceneryData readScenery(Object& root) {
        SceneryData scenery;
        Object item(m_reader, root.optional("scenery"), "scenery");
        if (!item.valid()) return scenery;
        scenery.ground = item.colour("ground");
        scenery.groundTexture = readTexture(item, "groundTexture");
        scenery.town = item.boolean("town", false);
        scenery.roadside = readList<RoadsideRow>(item, "roadside", [this](Object& row) {
            RoadsideRow r;
            r.mesh = readMesh(row, "mesh");
            r.every = static_cast<float>(row.number("every", kSpacing));
            r.offset = static_cast<float>(row.number("offset", kOffset));
            // The default of 0 puts the row on both sides, which doubles its count in
            // roadsideCount.
            r.side = row.integer("side", -1, 1, "-1 (left), 0 (both) or 1 (right)", 0);
            r.size = row.vector3("size", kSize, kSizeComponent);
            r.colour = row.colour("colour");
            r.solid = row.boolean("solid", false);
            return r;
        });
        scenery.props = readList<PropData>(item, "props", [this](Object& prop) {
            PropData p;
            p.mesh = readMesh(prop, "mesh");
            p.position = prop.vector3("position", kPosition, kCoordinate);
            p.yawDegrees = static_cast<float>(prop.number("yaw", kYaw, 0.0));
            p.size = prop.vector3("size", kSize, kSizeComponent);
            p.colour = prop.colour("colour");
            p.solid = prop.boolean("solid", false);
            p.cutScene = prop.boolean("cutScene", false);
            // Reads "spin", "glideTo" and "glideSpeed" from this same object, so it has to run
            // before readList rejects the unknown keys.
            p.motion = readMotion(prop);
            return p;
        });
        item.rejectUnknown();
        return scenery;
    }

    // Called for truck levels that have the key. Herd and roaming kinds go through readMesh, so an
    // animal name must be a mesh the game can build.
    AnimalData readAnimals(Object& root) {
        AnimalData animals;
        Object item(m_reader, root.optional("animals"), "animals");
        if (!item.valid()) return animals;
        animals.herd = readMesh(item, "herd");
        animals.cowboy = readPose(item, "cowboy");
        animals.roaming = readList<RoamingAnimal>(item, "roaming", [this](Object& a) {
            RoamingAnimal animal;
            animal.kind = readMesh(a, "kind");
            animal.points = readPoints(a, "points", "a path of at least 2 positions [x, y, z]");
            animal.radius = static_cast<float>(a.number("radius", kTriggerRadius));
            return animal;
        });
        item.rejectUnknown();
        return animals;
    }

    JsonReader& m_reader;
};

// A fail trigger at the roadside is legal but unkind: one wobble out of the lane ends the level.
void warnOfHazardsInVerge(const LevelData& level, const std::string& fileName) {
    // Large enough for the figures printed here: the road is at most 30 m wide, so the verge is at
    // most 15.0, and a listed hazard lies between the centre line and the verge's edge.
    char verge[16];
    std::snprintf(verge, sizeof verge, "%.1f", static_cast<double>(vergeWidth(level.road)));
    for (const HazardInVerge& hazard : hazardsInVerge(level)) {
        char beyond[16];
        std::snprintf(beyond, sizeof beyond, "%.1f", static_cast<double>(hazard.beyondKerb));
        // A negative distance means the trigger reaches over the kerb, and a printed "-2.0 m past
        // the kerb" would be hard to read. On a 9 m road a trigger at 1.5 is reported as 1.5 m
        // past the kerb, with at least 4.5 m expected.
        const bool onRoad = hazard.beyondKerb < 0;
        Log::warning(printable(fileName, kMaxShownMessage) + ": " + hazard.field + ": a fail trigger " +
                     (onRoad ? std::string("on the road") : std::string(beyond) + " m past the kerb") +
                     "; expected at least " + verge +
                     " m (a lane's width) of clear verge between it and the road");
    }
}

// Roadside props one row places: at most one per `every` metres of each road segment, per side.
std::size_t roadsideCount(const Road& road, const RoadsideRow& row) {
    // Rounding up is done for each segment, so short segments still count. Segments of 50 m and 30
    // m with one prop every 20 m give 3 and 2 places, 5 in all, and 10 props when the row stands
    // on both sides.
    const std::size_t sides = row.side == 0 ? 2 : 1;
    double places = 0;
    for (std::size_t i = 0; i + 1 < road.points.size(); ++i)
        places += std::ceil(static_cast<double>(distance(road.points[i], road.points[i + 1])) / row.every);
    // Held as a double so a hostile file cannot overflow the count before it is refused.
    return static_cast<std::size_t>(std::min(places * static_cast<double>(sides), 1e15));
}

// Objects of one roaming animal or pedestrian: the figure and a waypoint per point.
template <class Walker>
std::size_t walkerObjects(const std::vector<Walker>& walkers) {
    // Works for pedestrians and roaming animals alike, as both have a points list. Two walkers
    // with 3 and 2 points make 4 and 3 objects, 7 in all.
    std::size_t objects = 0;
    for (const Walker& walker : walkers)
        objects += 1 + walker.points.size();
    return objects;
}

// The list that builds the most roadside props, to point the refusal at it.
std::size_t busiestRow(const LevelData& level) {
    // level.scenery must be set and have at least one row, since it is used here untested and the
    // result is used as an index; checkBudget tests both first. On a tie the earlier row is kept.
    std::size_t busiest = 0, most = 0;
    const std::vector<RoadsideRow>& rows = level.scenery->roadside;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::size_t count = roadsideCount(level.road, rows[r]);
        if (count > most) most = count, busiest = r;
    }
    return busiest;
}

// The list of trigger volumes with the most entries, to point the refusal at it.
std::string busiestTriggerList(const LevelData& level) {
    // Holds only the lists a level's author can shorten. The final stop, cut scene and truck pens
    // also count as triggers in levelCost, but they are a fixed few and so are not blamed.
    const std::pair<const char*, std::size_t> lists[] = {
        {"checkpoints", level.checkpoints.size()},
        {"water", level.water.size()},
        {"obstacles", level.obstacles.size()},
        {"weather", level.weather.size()},
        {"stops", level.stops.size()},
        {"animals.roaming", level.animals ? level.animals->roaming.size() : 0}};
    // max_element returns the first of equal entries, so on a tie the order of the table decides:
    // checkpoints are named before water.
    return std::max_element(std::begin(lists), std::end(lists),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

// Refuses a level that would build past the budget, naming the field that makes it so.
void checkBudget(JsonReader& reader, const LevelData& level) {
    // The three limits are tested on their own, so a level past several of them gets a message for
    // each. The level must have been read without errors, because the costs depend on valid road
    // points and spacings.
    const LevelCost cost = levelCost(level);
    if (cost.weatherZones > kMaxLevelWeatherZones)
        reader.failWith("weather", "expected at most " + std::to_string(kMaxLevelWeatherZones) +
                                       " weather zones, got " + std::to_string(cost.weatherZones));
    if (cost.triggers > kMaxLevelTriggers)
        reader.failWith(
            busiestTriggerList(level),
            "expected a level with at most " + std::to_string(kMaxLevelTriggers) +
                " trigger volumes (stops, checkpoints, water, obstacles, weather, animals), got " +
                std::to_string(cost.triggers));
    if (cost.objects <= kMaxLevelObjects) return;
    std::string field;
    // Blames the row that places the most props and points at its "every" field, since a wider
    // spacing there lowers the count the most directly. The message gives the row's own share next
    // to the total, so the reader can see whether that row is really the cause.
    if (level.scenery && !level.scenery->roadside.empty()) {
        const std::size_t r = busiestRow(level);
        const RoadsideRow& row = level.scenery->roadside[r];
        field = indexPath("scenery.roadside", r) + ".every";
        char along[96];
        std::snprintf(along, sizeof along, " (one every %g m along %.0f m of road)", row.every,
                      roadLength(level.road));
        reader.failWith(field, "expected a level that builds at most " + std::to_string(kMaxLevelObjects) +
                                   " objects, got about " + std::to_string(cost.objects) +
                                   "; this row alone builds " +
                                   std::to_string(roadsideCount(level.road, row)) + along);
        return;
    }
    // Without roadside rows there is no single list to point at, so only the total is given.
    reader.failWith(field, "expected a level that builds at most " + std::to_string(kMaxLevelObjects) +
                               " objects, got about " + std::to_string(cost.objects));
}

// The last step for both ways of loading. It takes the level by value and moves it into the
// result, and on failure moves the errors out of the reader, so the reader's list should not be
// read again after this call.
ContentResult<LevelData> finish(JsonReader& reader, LevelData level, const std::string& fileName) {
    // Skipped after parse errors: a level half filled with defaults would give a meaningless cost,
    // and its messages would hide the real mistakes.
    if (!reader.hasErrors()) checkBudget(reader, level);
    // Tested a second time because checkBudget may just have added errors of its own.
    if (reader.hasErrors()) return ContentResult<LevelData>::failure(std::move(reader.errors()));
    // Only an accepted level is warned about; these messages go to the log and do not change the
    // result.
    warnOfHazardsInVerge(level, fileName);
    return ContentResult<LevelData>::success(std::move(level));
}

}  // namespace

// Estimates the trigger volumes and scene objects a level will build, from the lengths of its
// lists alone. Three stops, a final stop, three boxes, one weather zone and a cut scene give 4 + 3
// + 1 + 2 = 10 triggers. Six waiting figures and a pedestrian with two points bring the objects to
// 10 + 6 + 3 = 19.
LevelCost levelCost(const LevelData& level) {
    LevelCost cost;
    std::size_t figures = 0;
    for (const StopData& stop : level.stops)
        figures += stop.waitingPassengers.size();
    cost.weatherZones = level.weather.size();
    const std::size_t boxes = level.checkpoints.size() + level.water.size() + level.obstacles.size();
    const std::size_t stops = level.stops.size() + (level.finalStop ? 1 : 0);
    // Two for the trigger and the revealed checkpoint, counted even when only one of them is set,
    // so the estimate errs on the high side. The truck's two are its pick-up and drop-off boxes.
    const std::size_t cutScene = level.cutScene ? 2 : 0;
    const std::size_t truck = level.truck ? 2 : 0;
    cost.triggers = boxes + stops + cost.weatherZones + cutScene + truck;
    cost.objects =
        boxes + stops + cost.weatherZones + cutScene + truck + figures + walkerObjects(level.pedestrians);
    if (level.animals) {
        // Each roaming animal has a trigger around it, while its figure and waypoints count only
        // as objects.
        cost.triggers += level.animals->roaming.size();
        cost.objects += walkerObjects(level.animals->roaming);
    }
    // Scenery adds to the objects but not to the triggers, so solid props do not use up the
    // trigger limit.
    if (level.scenery) {
        for (const RoadsideRow& row : level.scenery->roadside)
            cost.objects += roadsideCount(level.road, row);
        // A moving prop has a holder or a goal beside it.
        for (const PropData& prop : level.scenery->props)
            cost.objects += prop.motion.kind == PropMotion::Kind::None ? 1 : 2;
    }
    return cost;
}

// A file that cannot be read or is not valid JSON ends here with the reader's errors, as there is
// no document to parse. Otherwise the same steps follow as for a level given as text.
ContentResult<LevelData> loadLevel(const std::filesystem::path& path, Storage& storage) {
    JsonReader reader(path.string());
    const std::optional<Json> document = reader.parseFile(path, kMaxLevelFileBytes, storage);
    if (!document) return ContentResult<LevelData>::failure(std::move(reader.errors()));
    LevelData level = LevelParser(reader).parse(*document);
    return finish(reader, std::move(level), path.string());
}

// The same parsing and checks for text already in memory, without a Storage. fileName is not
// opened; it only names the source in errors and warnings.
ContentResult<LevelData> parseLevel(std::string_view text, const std::string& fileName) {
    JsonReader reader(fileName);
    const std::optional<Json> document = reader.parseText(text);
    if (!document) return ContentResult<LevelData>::failure(std::move(reader.errors()));
    LevelData level = LevelParser(reader).parse(*document);
    return finish(reader, std::move(level), fileName);
}

// Pads the number to two digits: 3 gives "level03.json" and 10 gives "level10.json". The loader
// and the search for unused files both build their names here, so they cannot drift apart.
std::filesystem::path levelFilePath(const std::filesystem::path& assetsDir, int number) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.json", number);
    return assetsDir / "levels" / name;
}

// Lists the .json files in the levels folder that no level number leads to. "level1.json" is one
// of them, as the loader looks for "level01.json".
std::vector<std::filesystem::path> unusedLevelFiles(const std::filesystem::path& assetsDir,
                                                    Storage& storage) {
    std::vector<std::filesystem::path> used;
    for (int number = kFirstLevel; number <= kLastLevel; ++number)
        used.push_back(levelFilePath(assetsDir, number));
    std::vector<std::filesystem::path> unused;
    for (const std::filesystem::path& path : storage.list(assetsDir / "levels")) {
        if (path.extension() != ".json") continue;
        // Compares whole paths, not just file names, so storage.list has to return them with the
        // same folder prefix as levelFilePath builds.
        if (std::find(used.begin(), used.end(), path) == used.end()) unused.push_back(path);
    }
    // Sorted so that the order of the warnings does not depend on how the storage lists its files.
    std::sort(unused.begin(), unused.end());
    return unused;
}

// All or nothing: either the result holds each level from kFirstLevel to kLastLevel in order, so
// that entry i is level kFirstLevel + i, or it holds the errors of all the files that failed.
ContentResult<std::vector<LevelData>> loadAllLevels(const std::filesystem::path& assetsDir,
                                                    Storage& storage) {
    // The game's levels are fixed; a file beside them (level11.json, a misnamed level1.json) is never
    // played. Said at start so it is not mistaken for a level, but no reason to refuse to play.
    for (const std::filesystem::path& path : unusedLevelFiles(assetsDir, storage))
        Log::warning(printable(path.string(), kMaxShownMessage) + ": not used; the game has levels " +
                     std::to_string(kFirstLevel) + " to " + std::to_string(kLastLevel) + ", read from " +
                     levelFilePath("", kFirstLevel).filename().string() + " to " +
                     levelFilePath("", kLastLevel).filename().string());

    std::vector<LevelData> levels;
    std::vector<ContentError> errors;
    for (int number = kFirstLevel; number <= kLastLevel; ++number) {
        const std::filesystem::path path = levelFilePath(assetsDir, number);
        ContentResult<LevelData> level = loadLevel(path, storage);
        if (!level.ok()) {
            // Gathers the errors and goes on with the next number, so one run shows the mistakes
            // in all the levels.
            errors.insert(errors.end(), level.errors().begin(), level.errors().end());
            continue;
        }
        // Catches a file copied under a new name with its old number. If level03.json says 4, it
        // would have been checked against the rules of level 4 and would be played in the wrong
        // place.
        if (level.value().number != number) {
            errors.push_back({path.string(), "number",
                              "expected " + std::to_string(number) + " to match the file name, got " +
                                  std::to_string(level.value().number)});
            continue;
        }
        levels.push_back(std::move(level.value()));
    }
    // Levels that loaded well are dropped when another one failed, as a shorter list would shift
    // the later levels to the wrong positions.
    if (!errors.empty()) return ContentResult<std::vector<LevelData>>::failure(std::move(errors));
    return ContentResult<std::vector<LevelData>>::success(std::move(levels));
}

}  // namespace br
