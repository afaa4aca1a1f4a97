/*
 * Checks the fleet loader first on JSON built in memory, then on the shipped data. A small valid
 * fleet is the base: one test reads its values back, and a parameterised test changes one place in
 * a fresh copy for each row of a table and expects an error naming that place. The last two tests
 * work on real assets, one reading the shipped fleet as it stands, the other loading a temporary
 * copy in which one bus has too few seats for the levels.
 */
#include "content/FleetLoader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "content/GameContent.h"
#include "content/LevelLoader.h"

namespace br {
namespace {

using nlohmann::json;

// Only a label here: the text comes from memory, and parseFleet is expected to put this name in
// the errors it returns, which hasError compares.
constexpr const char* kFile = "fleet.json";

// Builds a complete, valid bus and then overwrites the three values that differ between buses.
// Entries share their ratings, shape and tuning, so the limits used in the table below, such as a
// length of 12 or a top speed of 80, hold for both buses.
json busEntry(const char* name, int price, int videos) {
    json bus = json::parse(R"({
      "sizeClass": "standard",
      "ratings": {"speed": 40, "acceleration": 50, "petrolCapacity": 60, "handling": 70},
      "seats": 10,
      "colours": {"body": "#F2C230", "stripe": "#1f3a93", "windows": "#22313F"},
      "shape": {"coach": true, "doubleDeck": false, "vanFront": false, "middleDoor": false, "seatRows": 7},
      "tuning": {"massKg": 11000, "topSpeedKmh": 80, "reverseTopSpeedKmh": 18, "engineForceN": 15000,
                 "brakeForceN": 32000, "brakeRampSeconds": 0.6, "handbrakeForceN": 99000,
                 "engineBrakeN": 5500, "maxSteerDegrees": 35, "steerAtTopSpeed": 0.35,
                 "steerSecondsSlow": 0.8, "steerSecondsFast": 2.2, "wheelbaseM": 5.9, "trackM": 2.05,
                 "lengthM": 12, "widthM": 2.55, "heightM": 3.1}
    })");
    bus["name"] = name;
    bus["price"] = price;
    bus["videosToUnlock"] = videos;
    return bus;
}

// Unlike a bus, the truck has no steerSecondsSlow, steerSecondsFast or brakeRampSeconds. The
// "truck with button steering" row depends on that, since it expects steerSecondsSlow to be an
// unknown field here.
json truckEntry() {
    return json::parse(R"({"tuning": {"massKg": 7500, "topSpeedKmh": 90, "reverseTopSpeedKmh": 20,
      "engineForceN": 20000, "brakeForceN": 65000, "handbrakeForceN": 40000, "engineBrakeN": 3000,
      "maxSteerDegrees": 38, "steerAtTopSpeed": 0.4, "wheelbaseM": 4.6, "trackM": 2.0, "lengthM": 9,
      "widthM": 2.5, "heightM": 3.2}})");
}

// The smallest fleet the loader accepts: bus 0 costs nothing and needs no videos, bus 1 has both
// above zero. The inner braces become a JSON array because their elements are objects, while the
// outer pairs that start with a string become an object.
json fleet() {
    return json{{"buses", {busEntry("Free One", 0, 0), busEntry("Paid One", 2500, 3)}},
                {"truck", truckEntry()}};
}

// File and field must match exactly, the message only in part. Other errors in the list do not
// matter, so a row still passes if its change sets off a second complaint.
bool hasError(const std::vector<ContentError>& errors, const std::string& field,
              const std::string& fragment) {
    return std::any_of(errors.begin(), errors.end(), [&](const ContentError& e) {
        return e.file == kFile && e.field == field && e.message.find(fragment) != std::string::npos;
    });
}

TEST(BusFleetLoader, ReadsEveryField) {
    const auto result = parseFleet(fleet().dump(), kFile);
    ASSERT_TRUE(result.ok()) << result.errorText();
    // Bus 1 is read because its price and video count are not zero, so values left at zero could
    // not pass for parsed ones.
    const BusEntry& bus = result.value().buses[1];
    EXPECT_EQ(bus.name, "Paid One");
    EXPECT_EQ(bus.price, 2500);
    EXPECT_EQ(bus.videosToUnlock, 3);
    EXPECT_EQ(bus.sizeClass, BusSizeClass::Standard);
    EXPECT_EQ(bus.ratings.petrolCapacity, 60);
    EXPECT_EQ(bus.ratings.handling, 70);
    // "#1f3a93" splits into 1f, 3a and 93, so red is 31/255 and blue is 147/255. The lower-case
    // digits also show that the loader takes either case.
    EXPECT_FLOAT_EQ(bus.colours.stripe.r, 0x1f / 255.0f);
    EXPECT_FLOAT_EQ(bus.colours.stripe.b, 0x93 / 255.0f);
    EXPECT_TRUE(bus.shape.coach);
    EXPECT_FALSE(bus.shape.middleDoor);
    EXPECT_EQ(bus.shape.seatRows, 7);
    EXPECT_FLOAT_EQ(bus.tuning.wheelbaseM, 5.9f);
    EXPECT_FLOAT_EQ(bus.tuning.brakeForceN, 32000);
    EXPECT_FLOAT_EQ(bus.tuning.steerSecondsFast, 2.2f);
    EXPECT_FLOAT_EQ(bus.tuning.engineBrakeN, 5500);
    EXPECT_FLOAT_EQ(result.value().truck.massKg, 7500);
    EXPECT_FLOAT_EQ(result.value().truck.wheelbaseM, 4.6f);
}

// One way to spoil the valid fleet. The place is written twice because the two notations differ:
// "/buses/1/price" is the JSON pointer used to edit the document, "buses[1].price" is how the
// loader reports it.
struct BrokenFleet {
    const char* name;
    const char* pointer;
    const char* replacement;  // JSON text; null erases
    const char* field;
    const char* fragment;
};

// Several rows only fail against the values set in busEntry: a wheelbase of 12.5 exceeds the
// length of 12, a fast steering time of 0.5 is below the slow one of 0.8, and a reverse speed of
// 120 exceeds the top speed of 80. Changing those base values can make a row valid.
const BrokenFleet kBrokenFleets[] = {
    {"missing price", "/buses/1/price", nullptr, "buses[1].price", "missing"},
    {"price as text", "/buses/1/price", R"("cheap")", "buses[1].price", R"(got "cheap")"},
    {"negative price", "/buses/1/price", "-5", "buses[1].price", "from 0"},
    {"free bus costs cash", "/buses/0/price", "100", "buses[0].price", "expected 0 for bus 0"},
    {"free bus needs videos", "/buses/0/videosToUnlock", "2", "buses[0].videosToUnlock",
     "expected 0 for bus 0"},
    {"later bus free", "/buses/1/price", "0", "buses[1].price", "only bus 0 is free"},
    {"later bus without videos", "/buses/1/videosToUnlock", "0", "buses[1].videosToUnlock", "only bus 0"},
    {"rating above 100", "/buses/0/ratings/speed", "101", "buses[0].ratings.speed", "from 0 to 100"},
    {"missing rating", "/buses/0/ratings/handling", nullptr, "buses[0].ratings.handling", "missing"},
    {"colour by name", "/buses/0/colours/body", R"("red")", "buses[0].colours.body", "#RRGGBB"},
    {"colour with a bad digit", "/buses/0/colours/body", R"("#12345G")", "buses[0].colours.body", "#RRGGBB"},
    {"no body shape", "/buses/1/shape", nullptr, "buses[1].shape", "missing"},
    {"shape flag as text", "/buses/0/shape/coach", R"("yes")", "buses[0].shape.coach", R"(got "yes")"},
    {"missing shape flag", "/buses/1/shape/vanFront", nullptr, "buses[1].shape.vanFront", "missing"},
    {"no seat rows", "/buses/0/shape/seatRows", "0", "buses[0].shape.seatRows", "from 1 to 20"},
    {"misspelt shape field", "/buses/0/shape/doubleDecker", "true", "buses[0].shape.doubleDecker",
     "unknown field"},
    {"unknown size class", "/buses/0/sizeClass", R"("huge")", "buses[0].sizeClass", R"(got "huge")"},
    {"empty name", "/buses/1/name", R"("")", "buses[1].name", "non-empty"},
    {"same name twice", "/buses/1/name", R"("Free One")", "buses[1].name", "no other bus has"},
    {"mass as text", "/buses/0/tuning/massKg", R"("heavy")", "buses[0].tuning.massKg", "a mass in kg"},
    {"wheelbase longer than the bus", "/buses/0/tuning/wheelbaseM", "12.5", "buses[0].tuning.wheelbaseM",
     "shorter than the body length"},
    {"steering quicker at speed", "/buses/1/tuning/steerSecondsFast", "0.5",
     "buses[1].tuning.steerSecondsFast", "gentler at speed"},
    {"no brake build-up figure", "/buses/0/tuning/brakeRampSeconds", nullptr,
     "buses[0].tuning.brakeRampSeconds", "missing"},
    {"reverse faster than forwards", "/buses/0/tuning/reverseTopSpeedKmh", "120",
     "buses[0].tuning.reverseTopSpeedKmh", "no more than the top speed"},
    {"no truck", "/truck", nullptr, "truck", "missing"},
    {"truck without tuning", "/truck/tuning", nullptr, "truck.tuning", "missing"},
    {"truck mass out of range", "/truck/tuning/massKg", "90", "truck.tuning.massKg", "from 500 to 60000"},
    {"truck with button steering", "/truck/tuning/steerSecondsSlow", "0.7", "truck.tuning.steerSecondsSlow",
     "unknown field"},
    {"no seats", "/buses/0/seats", "0", "buses[0].seats", "from 1 to 64"},
    {"misspelt field", "/buses/0/prize", "0", "buses[0].prize", "unknown field"},
    {"a single bus", "/buses/1", nullptr, "buses", "at least 2 buses"},
    {"no bus list", "/buses", nullptr, "buses", "missing"},
};

class BusFleetBroken : public ::testing::TestWithParam<BrokenFleet> {};

TEST_P(BusFleetBroken, IsRejectedNamingFileAndField) {
    const BrokenFleet& c = GetParam();
    json document = fleet();
    const json::json_pointer pointer(c.pointer);
    // at() throws if the parent does not exist, so a mistyped path in a row fails the test instead
    // of quietly creating new objects.
    json& parent = document.at(pointer.parent_pointer());
    // A replacement overwrites the value or adds a new key, which is how the misspelt fields get
    // in. Removal depends on the parent: an array needs a numeric index, so "/buses/1" erases
    // element 1 and leaves only bus 0, while an object needs the key.
    if (c.replacement != nullptr)
        document[pointer] = json::parse(c.replacement);
    else if (parent.is_array())
        parent.erase(std::stoul(pointer.back()));
    else
        parent.erase(pointer.back());

    const auto result = parseFleet(document.dump(), kFile);
    ASSERT_FALSE(result.ok());
    EXPECT_TRUE(hasError(result.errors(), c.field, c.fragment))
        << "expected an error at " << c.field << " containing '" << c.fragment << "', got:\n"
        << result.errorText();
}

INSTANTIATE_TEST_SUITE_P(Bus, BusFleetBroken, ::testing::ValuesIn(kBrokenFleets),
                         [](const ::testing::TestParamInfo<BrokenFleet>& info) {
                             std::string name = info.param.name;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "rating above 100" becomes "rating_above_100". Row names
                             // must still differ after this, as duplicate test names are refused.
                             std::replace_if(
                                 name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
                             return name;
                         });

TEST(BusFleetShipped, LoadsWithAFreeFirstBusAndDistinctOthers) {
    const auto result = loadFleet(fleetFilePath(defaultAssetsDir()));
    ASSERT_TRUE(result.ok()) << result.errorText();
    const std::vector<BusEntry>& buses = result.value().buses;
    // Stops the test before buses[0] is read from a list that is too short.
    ASSERT_GE(buses.size(), 5u);
    EXPECT_EQ(buses[0].price, 0);
    EXPECT_EQ(buses[0].videosToUnlock, 0);
    std::set<std::string> names;
    std::set<int> prices;
    // Starts at 1 because bus 0 is the free one. Its price is therefore not in the set, which is
    // why five buses must give five names but only four prices.
    for (std::size_t i = 1; i < buses.size(); ++i) {
        EXPECT_GT(buses[i].price, 0) << buses[i].name;
        EXPECT_GT(buses[i].videosToUnlock, 0) << buses[i].name;
        prices.insert(buses[i].price);
    }
    for (const BusEntry& bus : buses)
        names.insert(bus.name);
    EXPECT_EQ(names.size(), buses.size());
    EXPECT_EQ(prices.size(), buses.size() - 1);
}

// Every bus can be taken to every level, so one with fewer seats than a level hands out would leave
// passengers without a seat path.
TEST(BusSeats, EveryBusSeatsTheBusiestLevel) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("busride-seats-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // Clears anything an earlier run left under the same name, so the copy starts from the shipped
    // files alone.
    std::filesystem::remove_all(dir);
    std::filesystem::copy(defaultAssetsDir(), dir, std::filesystem::copy_options::recursive);
    std::ifstream in(fleetFilePath(dir));
    json document = json::parse(in);
    in.close();
    // One seat is within the fleet file's own range of 1 to 64, so the fleet alone would be
    // accepted. The single error expected below has to come from comparing the bus with the
    // levels.
    document["buses"][1]["seats"] = 1;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(fleetFilePath(dir), std::ios::trunc) << document.dump(2);

    const auto result = loadGameContent(dir);
    // Removed before the assertions, because a failing ASSERT returns from the test at once and
    // would leave the folder behind.
    std::filesystem::remove_all(dir);
    ASSERT_FALSE(result.ok());
    ASSERT_EQ(result.errors().size(), 1u) << result.errorText();
    EXPECT_EQ(result.errors()[0].field, "buses[1].seats");
    EXPECT_NE(result.errors()[0].message.find("got 1"), std::string::npos) << result.errorText();
}

}  // namespace
}  // namespace br
