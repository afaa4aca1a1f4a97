/*
 * Reads the bus fleet and the animal truck from JSON and checks them field by field and against
 * each other. loadFleet and parseFleet differ just in where the text comes from; both hand the
 * parsed document to finish, which runs parseDocument and then decides between value and errors.
 * The read functions share one JsonReader that gathers the problems, and they carry on after a bad
 * field with filler values, so one load can report several mistakes. Those fillers do not get out,
 * because finish drops the whole fleet once the reader holds an error.
 */
#include "content/FleetLoader.h"

#include <set>

#include "content/JsonReader.h"

namespace br {

namespace {

using Json = JsonReader::Json;
using Object = JsonReader::Object;

// The two limits below are also spelled out in the texts readBus passes with them, so a changed
// limit needs its text changed too.
constexpr int kMaxPrice = 10'000'000;
constexpr int kMaxVideos = 100;
constexpr std::string_view kRating = "a rating from 0 to 100";

// Each rule holds its bounds twice, as numbers for the check and in words for the error message.
// Change both together, or the message will ask for a range the check does not apply.
constexpr NumberRule kMass{500, 60000, false, "a mass in kg from 500 to 60000"};
constexpr NumberRule kTopSpeed{10, 250, false, "a top speed in km/h from 10 to 250"};
constexpr NumberRule kForce{100, 1e6, false, "a force in newtons from 100 to 1000000"};
constexpr NumberRule kSteer{5, 60, false, "a steering angle in degrees from 5 to 60"};
constexpr NumberRule kLength{0.5, 30, false, "a length in metres from 0.5 to 30"};
constexpr NumberRule kRamp{0, 3, false, "a time in seconds from 0 to 3"};
constexpr NumberRule kSteerTime{0.1, 5, false, "a time in seconds from 0.1 to 5"};
constexpr NumberRule kFraction{0.05, 1, false, "a fraction from 0.05 to 1"};

// Matches the value against the names toString gives the four classes. A value that is not a
// string equals none of them and so ends in the same error as an unknown name. The Standard
// returned on failure is a filler.
BusSizeClass readSizeClass(JsonReader& reader, Object& bus) {
    constexpr std::string_view kExpected = "\"mini\", \"midi\", \"standard\" or \"coach\"";
    const Json* value = bus.required("sizeClass", kExpected);
    if (value == nullptr) return BusSizeClass::Standard;
    for (BusSizeClass size :
         {BusSizeClass::Mini, BusSizeClass::Midi, BusSizeClass::Standard, BusSizeClass::Coach})
        if (*value == toString(size)) return size;
    reader.fail(bus.pathOf("sizeClass"), kExpected, *value);
    return BusSizeClass::Standard;
}

BusRatings readRatings(JsonReader& reader, Object& bus) {
    BusRatings ratings;
    Object item(reader, bus.required("ratings", "the ratings { \"speed\", \"acceleration\", ... }"),
                bus.pathOf("ratings"));
    if (!item.valid()) return ratings;
    ratings.speed = item.integer("speed", 0, 100, kRating);
    ratings.acceleration = item.integer("acceleration", 0, 100, kRating);
    ratings.petrolCapacity = item.integer("petrolCapacity", 0, 100, kRating);
    ratings.handling = item.integer("handling", 0, 100, kRating);
    // rejectUnknown is given no list of keys, so it stands after the last read here and in the
    // other blocks. A new field must be read above this line.
    item.rejectUnknown();
    return ratings;
}

BusColours readColours(JsonReader& reader, Object& bus) {
    BusColours colours;
    Object item(reader, bus.required("colours", "the colours { \"body\", \"stripe\", \"windows\" }"),
                bus.pathOf("colours"));
    if (!item.valid()) return colours;
    colours.body = item.colour("body");
    colours.stripe = item.colour("stripe");
    colours.windows = item.colour("windows");
    item.rejectUnknown();
    return colours;
}

BusShape readShape(JsonReader& reader, Object& bus) {
    BusShape shape;
    Object item(reader,
                bus.required("shape", "the body shape { \"coach\", \"doubleDeck\", \"vanFront\", ... }"),
                bus.pathOf("shape"));
    if (!item.valid()) return shape;
    shape.coach = item.boolean("coach");
    shape.doubleDeck = item.boolean("doubleDeck");
    shape.vanFront = item.boolean("vanFront");
    shape.middleDoor = item.boolean("middleDoor");
    shape.seatRows = item.integer("seatRows", 1, 20, "a number of seat rows from 1 to 20");
    item.rejectUnknown();
    return shape;
}

// The vehicle's tuning block. `busControls`: the vehicle is driven with the HUD's driving buttons (a
// bus), so it says how fast the steering buttons turn the wheels and how the brake builds up; the
// truck is driven with its own controls.
BusTuning readTuning(JsonReader& reader, Object& owner, bool busControls) {
    BusTuning tuning;
    Object item(reader, owner.required("tuning", "the vehicle tuning { \"massKg\", ... }"),
                owner.pathOf("tuning"));
    if (!item.valid()) return tuning;
    const auto real = [&item](std::string_view key, const NumberRule& rule) {
        return static_cast<float>(item.number(key, rule));
    };
    tuning.massKg = real("massKg", kMass);
    tuning.topSpeedKmh = real("topSpeedKmh", kTopSpeed);
    tuning.reverseTopSpeedKmh = real("reverseTopSpeedKmh", kTopSpeed);
    tuning.engineForceN = real("engineForceN", kForce);
    tuning.brakeForceN = real("brakeForceN", kForce);
    tuning.handbrakeForceN = real("handbrakeForceN", kForce);
    tuning.engineBrakeN = real("engineBrakeN", kForce);
    tuning.maxSteerDegrees = real("maxSteerDegrees", kSteer);
    tuning.steerAtTopSpeed = real("steerAtTopSpeed", kFraction);
    if (busControls) {
        tuning.brakeRampSeconds = real("brakeRampSeconds", kRamp);
        tuning.steerSecondsSlow = real("steerSecondsSlow", kSteerTime);
        tuning.steerSecondsFast = real("steerSecondsFast", kSteerTime);
        // Equal times pass: 1.5 s slow with 1.5 s fast is accepted, while 1.5 s slow with 1.0 s
        // fast is an error.
        if (tuning.steerSecondsFast < tuning.steerSecondsSlow)
            reader.failWith(item.pathOf("steerSecondsFast"),
                            "expected at least steerSecondsSlow: the steering is gentler at speed");
    }
    tuning.wheelbaseM = real("wheelbaseM", kLength);
    tuning.trackM = real("trackM", kLength);
    tuning.lengthM = real("lengthM", kLength);
    tuning.widthM = real("widthM", kLength);
    tuning.heightM = real("heightM", kLength);
    // The three checks below compare fields that are each in range alone but may not fit together.
    // A wheelbase equal to the length is refused, yet a track equal to the width passes, as does a
    // reverse speed equal to the forward one.
    if (tuning.wheelbaseM >= tuning.lengthM)
        reader.failWith(item.pathOf("wheelbaseM"), "expected a wheelbase shorter than the body length");
    if (tuning.trackM > tuning.widthM)
        reader.failWith(item.pathOf("trackM"), "expected a track no wider than the body width");
    if (tuning.reverseTopSpeedKmh > tuning.topSpeedKmh)
        reader.failWith(item.pathOf("reverseTopSpeedKmh"), "expected no more than the top speed forwards");
    item.rejectUnknown();
    return tuning;
}

// Passes false for busControls, so the brake ramp and the two steering times are not read for the
// truck and keep their defaults from BusTuning.
BusTuning readTruck(JsonReader& reader, Object& root) {
    Object truck(reader, root.required("truck", "the animal truck { \"tuning\" }"), root.pathOf("truck"));
    if (!truck.valid()) return {};
    BusTuning tuning = readTuning(reader, truck, false);
    truck.rejectUnknown();
    return tuning;
}

// Reads one entry of the list; index is its place in the file and decides which price rule
// applies.
BusEntry readBus(JsonReader& reader, Object& item, std::size_t index) {
    BusEntry bus;
    bus.name = item.string("name", "a non-empty bus name");
    // Reports just the case of a string that is present but empty. A missing name or one of
    // another type is left to the string call above, which was told what to expect.
    if (item.optional("name") != nullptr && item.optional("name")->is_string() && bus.name.empty())
        reader.failWith(item.pathOf("name"), "expected a non-empty bus name");
    bus.sizeClass = readSizeClass(reader, item);
    bus.ratings = readRatings(reader, item);
    bus.price = item.integer("price", 0, kMaxPrice, "a price in cash from 0 to 10000000");
    bus.videosToUnlock = item.integer("videosToUnlock", 0, kMaxVideos, "a number of videos from 0 to 100");
    bus.seats = item.integer("seats", 1, 64, "a number of seats from 1 to 64");
    bus.colours = readColours(reader, item);
    bus.shape = readShape(reader, item);
    bus.tuning = readTuning(reader, item, true);
    // Bus 0 is always unlocked; every other bus must cost something both ways, or the garage would
    // show a locked bus that unlocks for nothing.
    if (index == 0) {
        if (bus.price != 0) reader.failWith(item.pathOf("price"), "expected 0 for bus 0, the free bus");
        if (bus.videosToUnlock != 0)
            reader.failWith(item.pathOf("videosToUnlock"), "expected 0 for bus 0, the free bus");
    } else {
        if (bus.price == 0) reader.failWith(item.pathOf("price"), "expected a price > 0; only bus 0 is free");
        if (bus.videosToUnlock == 0)
            reader.failWith(item.pathOf("videosToUnlock"), "expected at least 1 video; only bus 0 is free");
    }
    item.rejectUnknown();
    return bus;
}

BusFleet parseDocument(JsonReader& reader, const Json& document) {
    BusFleet fleet;
    Object root(reader, &document, "");
    if (!root.valid()) return fleet;
    const Json* list = root.array("buses", kMinFleetSize, "a list of at least 2 buses");
    if (list != nullptr) {
        std::set<std::string> names;
        for (std::size_t i = 0; i < list->size(); ++i) {
            // The index i is the place in the file, not in fleet.buses. When entry 0 is unusable
            // and skipped, entry 1 is still checked as a bus that must cost something, and
            // messages still name buses[1].
            Object item(reader, &(*list)[i], indexPath("buses", i));
            if (!item.valid()) continue;
            BusEntry bus = readBus(reader, item, i);
            // insert returns false in second when the name is already in the set. Empty names stay
            // out of it, or two nameless buses would also be reported as sharing a name.
            if (!bus.name.empty() && !names.insert(bus.name).second)
                reader.failWith(indexPath("buses", i) + ".name",
                                "expected a name no other bus has, got \"" + bus.name + "\" again");
            fleet.buses.push_back(std::move(bus));
        }
    }
    // Read even when the list of buses was missing or wrong, so that mistakes in the truck show up
    // in the same load.
    fleet.truck = readTruck(reader, root);
    root.rejectUnknown();
    return fleet;
}

// Without a document there is nothing to check, and the reader's errors are handed over as they
// are. They are moved out of the reader, so it must not be asked for them again; both callers let
// it go out of scope right after.
ContentResult<BusFleet> finish(JsonReader& reader, const std::optional<Json>& document) {
    if (!document) return ContentResult<BusFleet>::failure(std::move(reader.errors()));
    BusFleet fleet = parseDocument(reader, *document);
    if (reader.hasErrors()) return ContentResult<BusFleet>::failure(std::move(reader.errors()));
    return ContentResult<BusFleet>::success(std::move(fleet));
}

}  // namespace

ContentResult<BusFleet> loadFleet(const std::filesystem::path& path, Storage& storage) {
    JsonReader reader(path.string());
    const std::optional<Json> document = reader.parseFile(path, kMaxFleetFileBytes, storage);
    return finish(reader, document);
}

// Applies the same checks as loadFleet to text already in memory, so neither a Storage nor the
// file size limit comes into play.
ContentResult<BusFleet> parseFleet(std::string_view text, const std::string& fileName) {
    JsonReader reader(fileName);
    const std::optional<Json> document = reader.parseText(text);
    return finish(reader, document);
}

std::filesystem::path fleetFilePath(const std::filesystem::path& assetsDir) {
    return assetsDir / "buses.json";
}

}  // namespace br
