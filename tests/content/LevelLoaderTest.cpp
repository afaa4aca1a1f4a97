/*
 * Feeds level documents to the loader and checks either the values it reads or the file, field and
 * message of the errors it gives. Most tests start from one of two small valid documents, break or
 * extend one part of the JSON, and turn it back into text for parseLevel. Texts that a JSON value
 * cannot hold, such as cut-off input or a repeated key, go to parseLevel directly. Tests of whole
 * level sets run loadAllLevels on a temporary copy of the assets, which each test may damage.
 * Problems that do not stop a level from loading are checked through captured log warnings.
 */
#include "content/LevelLoader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/GameContent.h"
#include "platform/core/Log.h"

namespace br {
namespace {

using nlohmann::json;

// Handed to parseLevel beside the text, and then expected back in errors by hasError and at the
// start of the warnings.
constexpr const char* kFile = "broken.json";

// The smallest bus level the loader accepts: one two-seat stop and the final stop.
json busLevel() {
    // The table of broken levels edits this document by pointer, so entries such as /stops/0 and
    // /water/0 must stay. Its numbers also have to agree: passengers 2 is the sum over the one
    // stop, and three people waiting is the least allowed for two seats. Level 2 takes no desert
    // props, no sandstorm and no cut scene, so changing the number breaks other fields too.
    return json::parse(R"({
      "number": 2, "kind": "bus", "passengers": 2, "timerSeconds": 0,
      "desertProps": false, "sandstorm": false,
      "busStart": {"position": [2, 0, 10], "yaw": 0},
      "characterStart": {"position": [8, 0, 4], "yaw": -60},
      "road": {"width": 9, "points": [[0, 0, 0], [0, 0, 100], [40, 0, 150]]},
      "stops": [{"position": [2, 0, 50], "yaw": 0, "size": [4, 3, 16], "dwell": 3,
                 "passengersToPick": 2, "waiting": [[7, 0, 48], [7, 0, 50], [7, 0, 52]]}],
      "finalStop": {"position": [22, 0, 124], "yaw": 38, "size": [4, 3, 16], "dwell": 4},
      "checkpoints": [{"center": [0, 2, 30], "size": [9, 4, 2]}],
      "water": [{"center": [-30, 0, 50], "size": [20, 2, 40]}],
      "weather": [{"kind": "rain", "center": [0, 4, 80], "size": [20, 8, 12]}],
      "pedestrians": [{"points": [[7, 0, 20], [7, 0, 60]], "speed": 1.4}]
    })");
}

// The smallest animal-truck level: truck poses and the level-start cut scene.
json truckLevel() {
    // Number 4 has to go with animalTruck, and that kind in turn demands 0 passengers, no stops
    // and no busStart. The cut scene has no trigger because a truck level plays it at the start.
    return json::parse(R"({
      "number": 4, "kind": "animalTruck", "passengers": 0, "timerSeconds": 0,
      "desertProps": false, "sandstorm": false,
      "truck": {"start": {"position": [2, 0, 5], "yaw": 0},
                "pickUp": {"center": [2, 1.5, 60], "size": [6, 3, 10]},
                "dropOff": {"center": [2, 1.5, 120], "size": [6, 3, 10]}},
      "road": {"width": 10, "points": [[0, 0, 0], [0, 0, 130]]},
      "cutScene": {"seconds": 8}
    })");
}

// Goes through text so that the loader's own JSON parsing runs as well. A json object holds each
// key once and always dumps as valid JSON, so duplicate keys and syntax errors cannot be tested by
// this route.
ContentResult<LevelData> parse(const json& document) {
    return parseLevel(document.dump(), kFile);
}

// File and field must match exactly, while the message need only contain the fragment. One match
// among the errors is enough, so further errors do not fail a test; tests that care about extras
// check the size of the list themselves. An empty list gives false.
bool hasError(const std::vector<ContentError>& errors, const std::string& field,
              const std::string& fragment) {
    return std::any_of(errors.begin(), errors.end(), [&](const ContentError& e) {
        return e.file == kFile && e.field == field && e.message.find(fragment) != std::string::npos;
    });
}

TEST(LevelLoader, MinimalLevelsReadEveryField) {
    const ContentResult<LevelData> bus = parse(busLevel());
    ASSERT_TRUE(bus.ok()) << bus.errorText();
    const LevelData& level = bus.value();
    EXPECT_EQ(level.number, 2);
    EXPECT_EQ(level.kind, LevelKind::Bus);
    EXPECT_EQ(level.busStart.position, Vector3(2, 0, 10));
    EXPECT_FLOAT_EQ(level.characterStart.yawDegrees, -60);
    // ASSERT rather than EXPECT wherever the next lines index a list or dereference an optional:
    // with nothing there, going on would be undefined behaviour instead of a plain test failure.
    ASSERT_EQ(level.stops.size(), 1u);
    EXPECT_EQ(level.stops[0].passengersToPick, 2);
    EXPECT_EQ(level.stops[0].waitingPassengers.size(), 3u);
    EXPECT_FLOAT_EQ(level.stops[0].zone.dwellSeconds, 3);
    ASSERT_TRUE(level.finalStop.has_value());
    EXPECT_FLOAT_EQ(level.finalStop->dwellSeconds, 4);
    // The minimal level gives this checkpoint neither "animated" nor "yaw", so this line and the
    // next check the defaults: not animated, and yaw 0. The pedestrian's missing "loop" is checked
    // the same way below.
    EXPECT_FALSE(level.checkpoints[0].animated);
    EXPECT_FLOAT_EQ(level.checkpoints[0].zone.yawDegrees, 0);
    ASSERT_EQ(level.weather.size(), 1u);
    EXPECT_EQ(level.weather[0].kind, WeatherKind::Rain);
    EXPECT_FALSE(level.pedestrians[0].loop);
    EXPECT_FALSE(level.truck.has_value());
    EXPECT_FALSE(level.cutScene.has_value());

    const ContentResult<LevelData> truck = parse(truckLevel());
    ASSERT_TRUE(truck.ok()) << truck.errorText();
    EXPECT_EQ(truck.value().kind, LevelKind::AnimalTruck);
    ASSERT_TRUE(truck.value().truck.has_value());
    EXPECT_EQ(truck.value().truck->dropOff.center, Vector3(2, 1.5f, 120));
    ASSERT_TRUE(truck.value().cutScene.has_value());
    // The truck level's cut scene holds only its seconds, so an absent trigger must stay empty and
    // not become a zero-sized box.
    EXPECT_FALSE(truck.value().cutScene->trigger.has_value());
    EXPECT_TRUE(truck.value().stops.empty());
}

// One edit to a valid level together with the error it must cause. Because the starting document
// loads without errors, a rejection can only come from that edit.
struct BrokenLevel {
    const char* name;
    bool truck;  // start from the truck level instead of the bus level
    // A JSON pointer into the document, such as /stops/0/dwell. It may name a field that is not
    // there yet, which adds it, and a last part of "-" appends to a list, as the fuel station row
    // does with /stops/-.
    const char* pointer;
    // Only a C++ nullptr erases. The text "null" would leave the field in place with a JSON null
    // as its value.
    const char* replacement;  // JSON text; null erases the field
    // Where the error is reported, written in the loader's form, stops[0].dwell. It need not be
    // the place that was edited: setting /number to 4 on the bus level is reported at "kind",
    // because level 4 must be an animal-truck level.
    const char* field;
    const char* fragment;
};

// Each name also becomes a test name once its punctuation and spaces are turned into underscores,
// and GoogleTest refuses duplicates. Two names that differ only in punctuation would therefore
// clash.
const BrokenLevel kBrokenLevels[] = {
    {"missing dwell", false, "/stops/0/dwell", nullptr, "stops[0].dwell",
     "missing; expected a number of seconds > 0"},
    {"dwell as text", false, "/stops/0/dwell", R"("abc")", "stops[0].dwell",
     R"(expected a number of seconds > 0 (at most 600), got "abc")"},
    {"negative dwell", false, "/stops/0/dwell", "-2", "stops[0].dwell", "got -2"},
    {"zero dwell", false, "/finalStop/dwell", "0", "finalStop.dwell", "> 0"},
    {"level number too high", false, "/number", "11", "number", "a level number from 1 to 10, got 11"},
    {"level number zero", false, "/number", "0", "number", "got 0"},
    {"level number as text", false, "/number", R"("2")", "number", R"(got "2")"},
    {"level number fractional", false, "/number", "2.5", "number", "got 2.5"},
    {"missing kind", false, "/kind", nullptr, "kind", "missing"},
    {"unknown kind", false, "/kind", R"("tram")", "kind", R"(expected "bus" or "animalTruck", got "tram")"},
    {"truck level number played by bus", false, "/number", "4", "kind",
     R"(expected "animalTruck" for level 4)"},
    {"bus level number played by truck", true, "/number", "3", "kind", R"(expected "bus" for level 3)"},
    {"truck level without truck", true, "/truck", nullptr, "truck", "missing"},
    {"truck without drop-off", true, "/truck/dropOff", nullptr, "truck.dropOff", "missing"},
    {"truck level with stops", true, "/stops", "[]", "stops", "not used on animal-truck levels"},
    {"truck level with a bus start", true, "/busStart", R"({"position": [0, 0, 0], "yaw": 0})", "busStart",
     "not used on animal-truck levels"},
    {"truck level seating passengers", true, "/passengers", "3", "passengers", "expected 0"},
    {"truck cut scene with a trigger", true, "/cutScene/trigger",
     R"({"center": [0, 2, 9], "size": [9, 4, 2]})", "cutScene.trigger", "at the start"},
    {"truck level without cut scene", true, "/cutScene", nullptr, "cutScene", "missing"},
    {"bus level with a truck", false, "/truck",
     R"({"start": {"position": [2, 0, 5], "yaw": 0}, "pickUp": {"center": [2, 1.5, 60], "size": [6, 3, 10]},
         "dropOff": {"center": [2, 1.5, 120], "size": [6, 3, 10]}})",
     "truck", "only animal-truck"},
    {"unknown weather", false, "/weather/0/kind", R"("fog")", "weather[0].kind", R"(got "fog")"},
    {"weather without kind", false, "/weather/0/kind", nullptr, "weather[0].kind", "missing"},
    {"empty route", false, "/road/points", "[]", "road.points", "at least 2 road points"},
    {"single-point route", false, "/road/points", "[[0, 0, 0]]", "road.points", "at least 2"},
    {"route point repeated", false, "/road/points/1", "[0, 0, 0.1]", "road.points[1]", "at least 0.5 m"},
    {"route point far away", false, "/road/points/1", "[0, 0, 1e7]", "road.points[1]",
     "a position [x, y, z]"},
    {"route point with two numbers", false, "/road/points/2", "[40, 150]", "road.points[2]", "got [40,150]"},
    {"narrow road", false, "/road/width", "2", "road.width", "from 4 to 30"},
    {"missing road", false, "/road", nullptr, "road", "missing"},
    {"no stops", false, "/stops", "[]", "stops", "at least one stop"},
    {"missing final stop", false, "/finalStop", nullptr, "finalStop", "missing"},
    {"misspelt field", false, "/stops/0/dwel", "3", "stops[0].dwel", "unknown field"},
    {"misspelt top-level field", false, "/waters", "[]", "waters", "unknown field"},
    {"seats above three", false, "/stops/0/passengersToPick", "4", "stops[0].passengersToPick",
     "from 1 to 3"},
    {"too few waiting for two seats", false, "/stops/0/waiting", "[[7, 0, 48], [7, 0, 50]]",
     "stops[0].waiting", "at least 3 waiting passengers for passengersToPick 2, got 2"},
    {"seat total disagrees", false, "/passengers", "5", "passengers", "expected 2, the sum"},
    {"fuel station nobody opens", false, "/stops/-", R"({"position": [2, 0, 80], "yaw": 0, "size": [4, 3, 16],
       "dwell": 5, "fuelStation": true})",
     "stops", "exactly when one stop has opensFuelStation"},
    {"fuel opener on a two-seat stop", false, "/stops/0/opensFuelStation", "true",
     "stops[0].opensFuelStation", "passengersToPick 3"},
    {"pose with two numbers", false, "/busStart/position", "[1, 2]", "busStart.position",
     "a position [x, y, z]"},
    {"missing character start", false, "/characterStart", nullptr, "characterStart", "missing"},
    {"yaw out of range", false, "/busStart/yaw", "720", "busStart.yaw", "from -360 to 360"},
    {"negative box size", false, "/checkpoints/0/size", "[9, -4, 2]", "checkpoints[0].size",
     "each from 0.05 to 2000"},
    // Checked as the floats the game keeps: a tiny double passes "> 0" but is stored as 0.
    {"box size rounding to zero", false, "/checkpoints/0/size", "[9, 1e-320, 2]", "checkpoints[0].size",
     "each from 0.05 to 2000"},
    {"dwell rounding to zero", false, "/stops/0/dwell", "1e-320", "stops[0].dwell", "> 0"},
    {"walking speed rounding to zero", false, "/pedestrians/0/speed", "1e-46", "pedestrians[0].speed", "> 0"},
    {"box thinner than a sheet", false, "/water/0/size", "[20, 0.001, 40]", "water[0].size", "from 0.05"},
    {"box larger than the world", false, "/obstacles", R"([{"center": [0, 0, 0], "size": [1, 1, 1e30]}])",
     "obstacles[0].size", "to 2000"},
    {"position beyond the world", false, "/weather/0/center", "[0, 4, -6000]", "weather[0].center",
     "from -5000 to 5000"},
    {"checkpoint flag as text", false, "/checkpoints/0/animated", R"("yes")", "checkpoints[0].animated",
     "true or false"},
    {"water not a list", false, "/water", "{}", "water", "a list"},
    {"water entry not an object", false, "/water/0", "3", "water[0]", "an object"},
    {"pedestrian with one point", false, "/pedestrians/0/points", "[[7, 0, 20]]", "pedestrians[0].points",
     "at least 2"},
    {"pedestrian standing still", false, "/pedestrians/0/speed", "0", "pedestrians[0].speed", "> 0"},
    {"negative timer", false, "/timerSeconds", "-1", "timerSeconds", ">= 0"},
    {"timer as flag", false, "/timerSeconds", "true", "timerSeconds", "got true"},
    {"desert props on a green level", false, "/desertProps", "true", "desertProps",
     "expected false for level 2"},
    {"sandstorm elsewhere", false, "/sandstorm", "true", "sandstorm", "expected false for level 2"},
    {"level 6 without its cut scene", false, "/number", "6", "cutScene", "missing"},
    {"untriggered bus cut scene", false, "/cutScene", R"({"seconds": 4})", "cutScene.trigger", "missing"},
    {"cut scene of no length", true, "/cutScene/seconds", "0", "cutScene.seconds", "> 0"},
    {"revealed checkpoint off level 6", false, "/cutScene",
     R"({"seconds": 4, "trigger": {"center": [0, 2, 70], "size": [9, 4, 3]},
         "revealedCheckpoint": {"center": [0, 2, 90], "size": [9, 4, 2]}})",
     "cutScene.revealedCheckpoint", "reveals no checkpoint"},
    {"herd on a bus level", false, "/animals",
     R"({"herd": "cow", "cowboy": {"position": [0, 0, 0], "yaw": 0}})", "animals",
     "only animal-truck levels"},
    {"herd without its cowboy", true, "/animals", R"({"herd": "cow"})", "animals.cowboy", "missing"},
    {"roaming animal with one point", true, "/animals",
     R"({"herd": "cow", "cowboy": {"position": [0, 0, 0], "yaw": 0},
         "roaming": [{"kind": "cow", "points": [[9, 0, 9]], "radius": 10}]})",
     "animals.roaming[0].points", "at least 2"},
    {"mesh name with capitals", false, "/scenery",
     R"({"ground": "#808080", "groundTexture": "grass",
         "props": [{"mesh": "Palm", "position": [9, 0, 9], "size": [1, 5, 1], "colour": "#00ff00"}]})",
     "scenery.props[0].mesh", "lower-case letters"},
    {"prop spinning and gliding", false, "/scenery",
     R"({"ground": "#808080", "groundTexture": "grass",
         "props": [{"mesh": "rock", "position": [9, 0, 9], "size": [1, 1, 1], "colour": "#808080",
                    "spin": {"axis": 1, "speed": 90}, "glideTo": [20, 0, 9], "glideSpeed": 2}]})",
     "scenery.props[0].glideTo", "not both"},
    {"roadside row packed solid", false, "/scenery",
     R"({"ground": "#808080", "groundTexture": "grass",
         "roadside": [{"mesh": "tree", "every": 0.5, "offset": 3, "size": [3, 6, 3], "colour": "#00ff00"}]})",
     "scenery.roadside[0].every", "from 2 to 500"},
    {"ground without a colour", false, "/scenery", R"({"groundTexture": "grass"})", "scenery.ground",
     "missing"},
    {"town as a word", false, "/scenery", R"({"ground": "#808080", "groundTexture": "grass", "town": "yes"})",
     "scenery.town", "true or false"},
    // A name the art library does not build would only show as a plain box.
    {"prop mesh the game does not build", false, "/scenery",
     R"({"ground": "#808080", "groundTexture": "grass",
         "props": [{"mesh": "spaceship", "position": [9, 0, 9], "size": [1, 5, 1], "colour": "#00ff00"}]})",
     "scenery.props[0].mesh",
     R"(a mesh the game builds ("palm", "house", "rock", "cow", ...), got "spaceship")"},
    {"roadside mesh the game does not build", false, "/scenery",
     R"({"ground": "#808080", "groundTexture": "grass",
         "roadside": [{"mesh": "lamppost", "every": 20, "offset": 3, "size": [1, 6, 1], "colour": "#00ff00"}]})",
     "scenery.roadside[0].mesh", R"(got "lamppost")"},
    {"ground texture the game does not paint", false, "/scenery",
     R"({"ground": "#808080", "groundTexture": "lava"})", "scenery.groundTexture", R"(got "lava")"},
    {"herd the game does not build", true, "/animals",
     R"({"herd": "dragon", "cowboy": {"position": [0, 0, 0], "yaw": 0}})", "animals.herd", R"(got "dragon")"},
    {"roaming animal the game does not build", true, "/animals",
     R"({"herd": "cow", "cowboy": {"position": [0, 0, 0], "yaw": 0},
         "roaming": [{"kind": "unicorn", "points": [[9, 0, 9], [19, 0, 9]], "radius": 10}]})",
     "animals.roaming[0].kind", R"(got "unicorn")"},
};

// Adds nothing of its own; it only binds the row type, so that GetParam returns a BrokenLevel.
class LevelLoaderBroken : public ::testing::TestWithParam<BrokenLevel> {};

// Runs once for each row of the table. The row passes when the edited level is refused and at
// least one error has the expected field and fragment.
TEST_P(LevelLoaderBroken, IsRejectedNamingFileAndField) {
    const BrokenLevel& c = GetParam();
    // Built afresh for each row, so no edit can leak into another case.
    json document = c.truck ? truckLevel() : busLevel();
    const json::json_pointer pointer(c.pointer);
    // Erasing works on the parent: for /stops/0/dwell, "dwell" is erased from /stops/0. The parent
    // is reached with at(), which throws if the path does not exist, so a mistyped row fails
    // loudly. Replacing uses operator[] instead, which creates a missing last key; the rows with
    // unknown fields such as /waters depend on that.
    if (c.replacement == nullptr)
        document.at(pointer.parent_pointer()).erase(pointer.back());
    else
        document[pointer] = json::parse(c.replacement);

    const ContentResult<LevelData> result = parse(document);
    // Stops here if the level was accepted, since there would be no errors to search.
    ASSERT_FALSE(result.ok());
    EXPECT_TRUE(hasError(result.errors(), c.field, c.fragment))
        << "expected an error at " << c.field << " containing '" << c.fragment << "', got:\n"
        << result.errorText();
}

// Without this name generator the cases would be listed by index. GoogleTest allows only letters,
// digits and underscores in such names, so "truck without drop-off" becomes
// truck_without_drop_off.
INSTANTIATE_TEST_SUITE_P(Level, LevelLoaderBroken, ::testing::ValuesIn(kBrokenLevels),
                         [](const ::testing::TestParamInfo<BrokenLevel>& info) {
                             std::string name = info.param.name;
                             std::replace_if(
                                 name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
                             return name;
                         });

// The table looks only for fragments; this test pins the whole line as a person sees it: file,
// field and message, joined by a colon and a space. It also checks that one bad value gives
// exactly one error, with no follow-on errors about the same stop.
TEST(LevelLoader, ErrorLineNamesFileFieldAndExpectation) {
    json document = busLevel();
    document["stops"][0]["dwell"] = "abc";
    const ContentResult<LevelData> result = parse(document);
    ASSERT_EQ(result.errors().size(), 1u) << result.errorText();
    EXPECT_EQ(result.errors()[0].text(),
              R"(broken.json: stops[0].dwell: expected a number of seconds > 0 (at most 600), got "abc")");
}

// The three faults lie in separate parts of the level: a value out of range, an unknown word and a
// missing object. All must be reported together, so the loader may not stop at the first one.
TEST(LevelLoader, ReportsEveryProblemOfAFileInOnePass) {
    json document = busLevel();
    document["road"]["width"] = 1;
    document["weather"][0]["kind"] = "hail";
    document.erase("finalStop");
    const ContentResult<LevelData> result = parse(document);
    ASSERT_FALSE(result.ok());
    EXPECT_TRUE(hasError(result.errors(), "road.width", "from 4 to 30"));
    EXPECT_TRUE(hasError(result.errors(), "weather[0].kind", "hail"));
    EXPECT_TRUE(hasError(result.errors(), "finalStop", "missing"));
}

TEST(LevelLoader, RejectsDocumentsThatAreNotLevelObjects) {
    // Deep enough to overflow the stack of anything that walks it recursively.
    const std::string deep = R"({"number": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // The texts are passed on as they stand, because a json value could not hold the cut-off
    // object or the repeated "number". The array shows that valid JSON is not enough: the root
    // must be an object.
    const struct {
        std::string text;
        const char* field;
        const char* fragment;
    } cases[] = {
        {R"({"number": 2, "kind": )", "", "expected valid JSON"},
        {"", "", "expected valid JSON"},
        {"[1, 2, 3]", "", "an object"},
        {R"({"number": 2, "number": 3})", "number", "appears twice"},
        {deep, "", "nested at most"},
    };
    for (const auto& c : cases) {
        // The deeply nested text is over 200,000 characters long, so failure messages show only
        // its first 40.
        const std::string shown = c.text.substr(0, 40);
        const ContentResult<LevelData> result = parseLevel(c.text, kFile);
        ASSERT_FALSE(result.ok()) << shown;
        EXPECT_TRUE(hasError(result.errors(), c.field, c.fragment)) << shown << "\n" << result.errorText();
    }
}

// Checks both sides of the cap for four lists, two at the top level and two nested inside another
// entry: 1000 entries are not refused for their count, 16000 are.
TEST(LevelLoader, ListsHaveAGenerousCap) {
    // In this notation a list of pairs that each start with a string becomes a JSON object, and a
    // plain list of numbers becomes an array. So this is an object with the fields center and
    // size.
    const json checkpoint = {{"center", {0, 2, 30}}, {"size", {9, 4, 2}}};
    const json box = {{"center", {-30, 0, 50}}, {"size", {20, 2, 40}}};
    const struct {
        const char* pointer;
        json entry;
        const char* field;
    } cases[] = {
        {"/checkpoints", checkpoint, "checkpoints"},
        {"/water", box, "water"},
        {"/pedestrians/0/points", {7, 0, 20}, "pedestrians[0].points"},
        {"/stops/0/waiting", {7, 0, 48}, "stops[0].waiting"},
    };
    for (const auto& c : cases) {
        json document = busLevel();
        // Empties the list first, so the minimal level's own entries do not add to the counts
        // below.
        document[json::json_pointer(c.pointer)] = json::array();
        for (int i = 0; i < 1000; ++i)
            document[json::json_pointer(c.pointer)].push_back(c.entry);
        // Looks only for the cap's own error instead of asking for a level that loads, because a
        // thousand identical entries may break other rules that this test is not about.
        EXPECT_FALSE(hasError(parse(document).errors(), c.field, "at most"))
            << c.field << ": the cap itself is allowed";
        // Stacked thousands deep, each entry would become an object checked every frame.
        for (int i = 0; i < 15000; ++i)
            document[json::json_pointer(c.pointer)].push_back(c.entry);
        // The list now holds the first 1000 entries plus 15000 more, which is the 16000 named in
        // the expected message.
        const ContentResult<LevelData> result = parse(document);
        ASSERT_FALSE(result.ok()) << c.field;
        EXPECT_TRUE(hasError(result.errors(), c.field, "expected a list of at most 1000 entries, got 16000"))
            << result.errorText().substr(0, 400);
    }
}

// A fail trigger needs a lane's width (half the road) of clear ground beyond the kerb: the 9 m road
// of the minimal level runs along x = 0, so its kerbs are at x = +-4.5 and the verge ends at +-9.
TEST(LevelLoader, WarnsOfAFailTriggerWithinTheRoadsVerge) {
    struct Case {
        const char* name;
        // The top-level key that is set on the minimal level. Its boxes replace the whole list, so
        // "water" loses the pool it had and an index in a warning counts only the boxes given
        // here.
        const char* field;
        const char* boxes;
        // The expected text after the file name, the colon and the space, which are added when the
        // log is searched.
        const char* warning;  // nullptr: no warning
    };
    // The distance is measured from the kerb to the box's nearest edge. Water centred at x = -18
    // and 20 m wide ends at x = -8, which is 3.5 m past the kerb and too close; centred at -19.2
    // it ends at -9.2, 4.7 m past, which is enough. The turned box would clear the kerb by 5.5 m
    // unturned, but at 30 degrees a corner comes within about 0.8 m of it.
    const Case cases[] = {
        {"water well clear", "water", R"([{"center": [-30, 0, 50], "size": [20, 2, 40]}])", nullptr},
        {"water just past the verge", "water", R"([{"center": [-19.2, 0, 50], "size": [20, 2, 40]}])",
         nullptr},
        {"water 3.5 m past the kerb", "water", R"([{"center": [-18, 0, 50], "size": [20, 2, 40]}])",
         "water[0]: a fail trigger 3.5 m past the kerb; expected at least 4.5 m"},
        {"second water, turned towards the road", "water",
         R"([{"center": [-30, 0, 50], "size": [20, 2, 40]},
             {"center": [12, 0, 20], "size": [4, 2, 20], "yaw": 30}])",
         "water[1]: a fail trigger"},
        {"obstacle on the road", "obstacles", R"([{"center": [1, 1, 70], "size": [3, 2, 3]}])",
         "obstacles[0]: a fail trigger on the road"},
        {"obstacle on the verge", "obstacles", R"([{"center": [9.6, 1, 70], "size": [3, 2, 3]}])",
         "obstacles[0]: a fail trigger 3.6 m past the kerb"},
        {"obstacle beyond the verge", "obstacles", R"([{"center": [11, 1, 70], "size": [3, 2, 3]}])",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json level = busLevel();
        level[c.field] = json::parse(c.boxes);
        // Has to exist before the level is parsed, because the warnings are logged during parsing.
        LogCapture log;
        const ContentResult<LevelData> result = parse(level);
        // Unkind to the player, but still a level: it loads.
        ASSERT_TRUE(result.ok()) << result.errorText();
        if (c.warning) {
            EXPECT_TRUE(log.contains(LogLevel::Warning, std::string(kFile) + ": " + c.warning));
        } else {
            // There are two wordings, one for a box on the road and one for a box too near it.
            // Both must be absent, so neither kind of warning can slip through.
            EXPECT_EQ(log.count("past the kerb") + log.count("on the road"), 0);
        }
    }
}

// A small file that passes every other check but builds far too much: a zig-zag road across the
// whole level and rows of props every 2 m on both sides.
json zigZagLevel(int points, int rows) {
    json document = busLevel();
    // x jumps between -4900 and 4900 while z climbs by 98 from -4900, so 101 points end at z =
    // 4900, still within the allowed 5000. Each leg is about 9,800 m long, so the 100 legs come to
    // about 980 km of road.
    json road = json::array();
    for (int i = 0; i < points; ++i)
        road.push_back({i % 2 == 0 ? -4900 : 4900, 0, -4900 + 98 * i});
    document["road"]["points"] = road;
    // Each row stands 1 m further out than the one before, starting at offset 3. A spacing of 2 is
    // the smallest the loader accepts, so each row passes its own check and only the total is too
    // much. Over 980 km, one row asks for about 490,000 places on each side.
    json roadside = json::array();
    for (int r = 0; r < rows; ++r)
        roadside.push_back(
            {{"mesh", "tree"}, {"every", 2}, {"offset", 3 + r}, {"size", {3, 6, 3}}, {"colour", "#00ff00"}});
    document["scenery"] = {{"ground", "#808080"}, {"groundTexture", "grass"}, {"roadside", roadside}};
    return document;
}

// In these cases the amounts add up to too much although the single entries are acceptable. The
// last one has 1000 checkpoints and 1000 pools: each list is exactly at its own cap, but together
// they make 2000 trigger volumes against a limit of 1200.
TEST(LevelLoader, RefusesALevelThatWouldBuildPastItsBudget) {
    const json checkpoint = {{"center", {0, 2, 30}}, {"size", {9, 4, 2}}};
    const json rain = {{"kind", "rain"}, {"center", {0, 4, 80}}, {"size", {20, 8, 12}}};
    // Replaces the list under the key with count copies of the entry, in a fresh bus level.
    const auto repeated = [](const char* key, const json& entry, int count) {
        json document = busLevel();
        document[key] = json::array();
        for (int i = 0; i < count; ++i)
            document[key].push_back(entry);
        return document;
    };
    // Takes the document by value, so it fills its own copy with pools and returns that. This lets
    // it wrap the result of repeated.
    const auto withWater = [](json document) {
        const json pool = {{"center", {-30, 0, 50}}, {"size", {20, 2, 40}}};
        document["water"] = json::array();
        for (int i = 0; i < 1000; ++i)
            document["water"].push_back(pool);
        return document;
    };
    const struct {
        const char* name;
        json document;
        const char* field;
        const char* fragment;
    } cases[] = {
        {"zig-zag road lined every 2 m", zigZagLevel(101, 30), "scenery.roadside[0].every",
         "expected a level that builds at most 20000 objects"},
        {"a thousand weather zones", repeated("weather", rain, 1000), "weather",
         "expected at most 32 weather zones, got 1000"},
        {"a thousand checkpoints and a thousand pools", withWater(repeated("checkpoints", checkpoint, 1000)),
         "checkpoints", "at most 1200 trigger volumes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = c.document.dump();
        // Shows that the file size limit alone would let these documents through, which is why the
        // objects have to be counted as well.
        EXPECT_LT(text.size(), kMaxLevelFileBytes);
        const ContentResult<LevelData> result = parseLevel(text, kFile);
        ASSERT_FALSE(result.ok());
        EXPECT_TRUE(hasError(result.errors(), c.field, c.fragment)) << result.errorText().substr(0, 600);
    }
    // Just inside the budget is a level like any other.
    json fits = repeated("weather", rain, static_cast<int>(kMaxLevelWeatherZones));
    // The list holds exactly the largest number of weather zones allowed, so this fails if the
    // limit is ever checked one too low.
    EXPECT_TRUE(parse(fits).ok()) << parse(fits).errorText();
    // Two points make a single leg of about 9,800 m. One row every 2 m is then roughly 4,900
    // places on each side, 9,800 in all, which stays under the 20,000 objects allowed.
    EXPECT_TRUE(parse(zigZagLevel(2, 1)).ok()) << parse(zigZagLevel(2, 1)).errorText();
}

// The colon after "kind" is missing on the third line of the text. The line breaks are written by
// hand so that the line number in the message can be checked.
TEST(LevelLoader, SyntaxErrorSaysWhere) {
    const ContentResult<LevelData> result = parseLevel("{\n  \"number\": 2,\n  \"kind\" \"bus\"\n}", kFile);
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.errors()[0].message.find("line 3"), std::string::npos) << result.errorText();
}

// A scratch copy of the shipped assets that a test may break.
class LevelAssetsCopy : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the path, so tests of this fixture do not share a directory
        // within a run.
        m_dir = std::filesystem::temp_directory_path() /
                ("busride-levels-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An interrupted run may have left the directory behind. The copy below does not
        // overwrite, so an old file in the way would make it throw; removing a path that does not
        // exist is no error.
        std::filesystem::remove_all(m_dir);
        std::filesystem::copy(defaultAssetsDir(), m_dir, std::filesystem::copy_options::recursive);
    }
    // GoogleTest calls this even after a failed ASSERT in the test body, so a failing test still
    // cleans up.
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Replaces the file if it exists, but does not create missing directories. Binary mode writes
    // the bytes unchanged on every platform, which the size test needs to be exactly one byte over
    // the limit. The stream closes on return, so the loader sees the complete text.
    void write(const std::filesystem::path& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }

    // Has the layout of the assets directory, with the level files under "levels", so it can be
    // passed to loadAllLevels and levelFilePath as the root.
    std::filesystem::path m_dir;
};

// Nine good files do not make up for one missing: the result is a failure, and its one error names
// the full path of the absent file.
TEST_F(LevelAssetsCopy, MissingLevelFileFailsTheWholeSetNamingIt) {
    const std::filesystem::path gone = levelFilePath(m_dir, 7);
    std::filesystem::remove(gone);
    const auto result = loadAllLevels(m_dir);
    ASSERT_FALSE(result.ok());
    ASSERT_EQ(result.errors().size(), 1u) << result.errorText();
    EXPECT_EQ(result.errors()[0].file, gone.string());
    EXPECT_NE(result.errors()[0].message.find("cannot read the file"), std::string::npos);
}

TEST_F(LevelAssetsCopy, LevelNumberMustMatchItsFileName) {
    std::ifstream in(levelFilePath(m_dir, 2));
    json level2 = json::parse(in);
    // Closed before the same path is opened for writing below.
    in.close();
    // Level 8 follows the same rules as level 2: a bus level without desert props, sandstorm or
    // triggered cut scene. The number is therefore all that is wrong, and the check for a single
    // error can hold.
    level2["number"] = 8;  // a level-8 file under level 2's name
    level2["timerSeconds"] = 0;
    write(levelFilePath(m_dir, 2), level2.dump(2));
    const auto result = loadAllLevels(m_dir);
    ASSERT_FALSE(result.ok());
    ASSERT_EQ(result.errors().size(), 1u) << result.errorText();
    EXPECT_EQ(result.errors()[0].file, levelFilePath(m_dir, 2).string());
    EXPECT_EQ(result.errors()[0].field, "number");
    EXPECT_NE(result.errors()[0].message.find("expected 2 to match the file name, got 8"), std::string::npos);
}

// One file is not JSON at all, the other is valid JSON with the wrong root. Each must give exactly
// one error, in order of level number, and the first bad file must not keep the later one from
// being read.
TEST_F(LevelAssetsCopy, ErrorsOfSeveralFilesAreAllReported) {
    write(levelFilePath(m_dir, 3), "{ not json");
    write(levelFilePath(m_dir, 9), "[]");
    const auto result = loadAllLevels(m_dir);
    ASSERT_FALSE(result.ok());
    ASSERT_EQ(result.errors().size(), 2u) << result.errorText();
    EXPECT_EQ(result.errors()[0].file, levelFilePath(m_dir, 3).string());
    EXPECT_EQ(result.errors()[1].file, levelFilePath(m_dir, 9).string());
}

TEST_F(LevelAssetsCopy, LevelFilesTheGameDoesNotPlayAreNamedNotSilentlyIgnored) {
    std::filesystem::copy_file(levelFilePath(m_dir, 10), m_dir / "levels" / "level11.json");
    // copy_file throws if the target exists, so this also relies on the loader using another file
    // name for level 3. The copy is a valid level, and only its name keeps it from being played.
    std::filesystem::copy_file(levelFilePath(m_dir, 3), m_dir / "levels" / "level3.json");
    write(m_dir / "levels" / "notes.txt", "ideas for level 12");
    LogCapture log;
    const auto result = loadAllLevels(m_dir);
    // The ten levels are whole, so the game still starts; the extra files are only reported.
    ASSERT_TRUE(result.ok()) << result.errorText();
    // Still ten levels, so neither extra file was added to the set or loaded in place of a real
    // one.
    EXPECT_EQ(result.value().size(), static_cast<std::size_t>(kLevelCount));
    for (const char* name : {"level11.json", "level3.json"})
        EXPECT_TRUE(log.contains(LogLevel::Warning, (m_dir / "levels" / name).string() +
                                                        ": not used; the game has levels 1 to 10"))
            << name;
    // A file that is not named like a level causes no warning, and neither does the real level 10,
    // whose name has two digits just like the unused level11.json.
    EXPECT_EQ(log.count("notes.txt"), 0);
    EXPECT_EQ(log.count("level10.json: not used"), 0);
}

TEST_F(LevelAssetsCopy, OversizedFileIsRefusedUnread) {
    // One byte over the limit. Blanks alone are no valid JSON either, so the search for "at most"
    // below tells a refusal for size from a syntax error.
    write(levelFilePath(m_dir, 1), std::string(kMaxLevelFileBytes + 1, ' '));
    const auto result = loadLevel(levelFilePath(m_dir, 1));
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.errors()[0].message.find("at most"), std::string::npos) << result.errorText();
}

// The override is passed in as an argument, so the test does not have to change the process
// environment. Null, which is what getenv returns for an unset variable, and an empty value both
// fall back to the directory set at build time; another value is taken as it is.
TEST(LevelAssetsDir, EnvironmentOverridesTheBuiltInDirectory) {
    EXPECT_EQ(assetsDirFor(nullptr), std::filesystem::path(BUSRIDE_ASSETS_DIR));
    EXPECT_EQ(assetsDirFor(""), std::filesystem::path(BUSRIDE_ASSETS_DIR));
    EXPECT_EQ(assetsDirFor("/opt/busride/assets"), std::filesystem::path("/opt/busride/assets"));
}

}  // namespace
}  // namespace br
