/*
 * Feeds arbitrary input to the game's parsers and reports, as a sentence, the first rule that the
 * answer breaks. findCheck() picks an entry of the table by name, and the caller runs its
 * function. Refusing an input is no finding as long as the refusal is well formed. The level and
 * fleet checks go on to test the accepted content, while the settings, ads option and input script
 * checks write the accepted value back to text and parse it again.
 */
#include "FuzzChecks.h"

#include <cmath>
#include <set>
#include <vector>

#include "app/CommandLine.h"
#include "content/AdsLoader.h"
#include "content/FleetLoader.h"
#include "content/LevelLoader.h"
#include "platform/ads/FillSchedule.h"
#include "platform/core/SettingsStore.h"
#include "platform/replay/InputScript.h"

namespace br::fuzz {
namespace {

constexpr const char* kFileName = "fuzz-input.json";

bool finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// A loader's answer is one of two kinds: content with no errors, or errors that each say something.
template <class T>
Finding checkResultShape(const ContentResult<T>& result) {
    if (result.ok() && !result.errors().empty()) return "accepted content also carries errors";
    if (result.ok()) return std::nullopt;
    if (result.errors().empty()) return "refused content carries no error";
    for (const auto& error : result.errors())
        if (error.message.empty()) return "an error of " + error.file + " has no message";
    return std::nullopt;
}

/// Splits the input into keys: each key is a length byte followed by that many bytes.
std::vector<std::string> lengthPrefixedKeys(std::string_view input) {
    std::vector<std::string> keys;
    while (!input.empty()) {
        // Through unsigned char, since a plain char may be signed and a byte of 200 would then
        // turn into a huge length.
        const size_t length = static_cast<unsigned char>(input.front());
        input.remove_prefix(1);
        // The last key may be cut short: the bytes 2, 'a', 'b', 5, 'c' give "ab" and "c". A length
        // byte of 0 gives an empty key; the loop still ends, because the length byte itself is
        // removed each time.
        const size_t taken = std::min(length, input.size());
        keys.emplace_back(input.substr(0, taken));
        input.remove_prefix(taken);
    }
    return keys;
}

}  // namespace

// Has to hold exactly kCheckCount entries: a missing one would leave a null name for findCheck()
// to compare with.
const Check kChecks[kCheckCount] = {
    {"settings", checkSettingsFile}, {"level", checkLevelFile},          {"fleet", checkFleetFile},
    {"ads_config", checkAdsFile},    {"command_line", checkCommandLine}, {"ads_option", checkAdsOption},
    {"input_script", checkInputScript},
};

const Check* findCheck(std::string_view name) {
    for (const Check& check : kChecks)
        if (name == check.name) return &check;
    return nullptr;
}

Finding checkSettingsFile(std::string_view input) {
    SettingsStore::Values read;
    // parseFileText() returns an error or nothing, so this branch runs for text that was accepted.
    // The saved text may differ from the input; only the values have to match.
    if (!SettingsStore::parseFileText(input, read)) {
        SettingsStore::Values again;
        if (auto error = SettingsStore::parseFileText(SettingsStore::fileText(read), again))
            return "a file read back after a save is refused: " + *error;
        if (again != read) return "a file read back after a save holds other values";
    }

    SettingsStore::Values written;
    // Values that reach both ends of the range: the sequence wraps as unsigned numbers do.
    uint32_t value = 0x80000000u;
    for (auto& key : lengthPrefixedKeys(input)) {
        // An empty key is skipped without moving the value on; a key that comes twice keeps its
        // later value.
        if (key.empty()) continue;
        written[std::move(key)] = static_cast<int32_t>(value);
        // The first key gets -2147483648 and the second -2147483641: the odd multiplier leaves the
        // lone top bit in place, and then 7 is added.
        value = value * 2654435761u + 7;
    }
    SettingsStore::Values loaded;
    if (auto error = SettingsStore::parseFileText(SettingsStore::fileText(written), loaded))
        return "a saved file is refused on load: " + *error;
    if (loaded != written) return "keys or values changed between save and load";
    return std::nullopt;
}

Finding checkLevelFile(std::string_view input) {
    const auto result = parseLevel(input, kFileName);
    if (auto finding = checkResultShape(result)) return finding;
    if (!result.ok()) return std::nullopt;

    const LevelData& level = result.value();
    if (level.number < 1 || level.number > kLevelCount) return "a level number out of range was accepted";
    if (level.road.points.size() < 2) return "a road of fewer than two points was accepted";
    if (level.kind == LevelKind::Bus && !level.finalStop) return "a bus level without a final stop was accepted";
    int seats = 0;
    for (const auto& stop : level.stops) seats += stop.passengersToPick;
    if (seats != level.passengers) return "the level's passenger count differs from its stops' sum";

    // What the scene builder measures with: every answer must be a finite number.
    if (!std::isfinite(roadLength(level.road))) return "the road's length is not finite";
    std::vector<Vector3> places{level.busStart.position, level.characterStart.position};
    for (const auto& stop : level.stops) places.push_back(stop.zone.position);
    for (const auto& checkpoint : level.checkpoints) places.push_back(checkpoint.zone.center);
    for (const auto& place : places) {
        if (!finite(place)) return "a position that is not finite was accepted";
        if (!std::isfinite(distanceToRoad(level.road, place))) return "a distance to the road is not finite";
    }
    // Either answer is fine, so it is dropped; the calls are here for what stops the program by
    // itself, such as a crash or a sanitizer report.
    for (const auto& box : level.obstacles) boxTouchesRoad(level.road, box);
    for (const auto& box : level.water) boxTouchesRoad(level.road, box);
    return std::nullopt;
}

Finding checkFleetFile(std::string_view input) {
    const auto result = parseFleet(input, kFileName);
    if (auto finding = checkResultShape(result)) return finding;
    if (!result.ok()) return std::nullopt;

    const auto& buses = result.value().buses;
    // Comes before front(), which needs a bus to be there; that holds while kMinFleetSize is at
    // least 1.
    if (buses.size() < static_cast<size_t>(kMinFleetSize)) return "a fleet smaller than the garage was accepted";
    if (buses.front().price != 0 || buses.front().videosToUnlock != 0) return "bus 0 is not free";
    std::set<std::string> names;
    for (const auto& bus : buses) {
        if (!names.insert(bus.name).second) return "two buses named \"" + bus.name + "\" were accepted";
        if (bus.seats < 0) return "a bus with a negative number of seats was accepted";
        const BusTuning& t = bus.tuning;
        // isfinite() is needed beside the comparison: a NaN is not <= 0 and would slip through, as
        // would infinity.
        for (const float v : {t.massKg, t.topSpeedKmh, t.engineForceN, t.brakeForceN, t.wheelbaseM, t.trackM,
                              t.lengthM, t.widthM, t.heightM})
            if (!std::isfinite(v) || v <= 0) return "bus \"" + bus.name + "\" has a size or force that is not > 0";
    }
    return std::nullopt;
}

Finding checkAdsFile(std::string_view input) {
    return checkResultShape(parseAdsConfig(input, kFileName));
}

Finding checkCommandLine(std::string_view input) {
    std::vector<std::string> pieces{"busride"};
    size_t start = 0;
    // The bound is inclusive so that the piece after a final NUL counts too: 'a' and a NUL give
    // "a" and an empty argument, and empty input gives one empty argument. With no NUL left find()
    // returns npos, which min() turns into the end of the input.
    while (start <= input.size()) {
        const size_t end = std::min(input.find('\0', start), input.size());
        pieces.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }
    // The pointers lead into the strings of `pieces`, which must not grow or change from here on.
    // The closing null follows the C convention for argv and is left out of the count passed on.
    std::vector<const char*> argv;
    for (const auto& piece : pieces) argv.push_back(piece.c_str());
    argv.push_back(nullptr);

    std::string error;
    const auto cl = CommandLine::parse(static_cast<int>(pieces.size()), argv.data(), error);
    if (!cl) return error.empty() ? Finding("a refused command line gives no reason") : std::nullopt;
    if (!cl->ads.empty()) return checkAdsOption(cl->ads);
    return std::nullopt;
}

Finding checkAdsOption(std::string_view input) {
    std::string error;
    const auto schedule = parseAdsOption(input, error);
    if (!schedule) return error.empty() ? Finding("a refused --ads value gives no reason") : std::nullopt;

    const std::string written = schedule->describe();
    const auto again = parseAdsOption(written, error);
    if (!again) return "--ads \"" + written + "\", written back from a schedule, is refused: " + error;
    if (again->describe() != written)
        return "--ads \"" + written + "\" reads back as \"" + again->describe() + "\"";
    // Compared on its own, so that two modes that describe themselves alike are still told apart.
    if (again->mode != schedule->mode) return "--ads \"" + written + "\" reads back with another mode";
    return std::nullopt;
}

Finding checkInputScript(std::string_view input) {
    const auto result = parseInputScript(input, "fuzz-input.txt");
    if (!result.ok()) {
        if (!result.events.empty()) return "a refused script still gives events";
        return std::nullopt;
    }

    std::string written;
    for (const auto& event : result.events) written += formatInputEvent(event) + "\n";
    // An accepted script without events writes empty text, which then has to be accepted as well.
    const auto again = parseInputScript(written, "written.txt");
    if (!again.ok()) return "a script written back from its events is refused: " + again.errorText();
    if (again.events.size() != result.events.size()) return "a script written back has another number of events";
    // The sizes were found equal above, so one index serves both lists.
    for (size_t i = 0; i < again.events.size(); ++i) {
        const std::string line = formatInputEvent(result.events[i]);
        if (formatInputEvent(again.events[i]) != line) return "\"" + line + "\" reads back as another event";
        if (again.events[i].action != result.events[i].action) return "\"" + line + "\" reads back as another verb";
    }
    return std::nullopt;
}

}  // namespace br::fuzz
