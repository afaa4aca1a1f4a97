#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace br {

/// The words a named mesh may start with: the contract between the data that names meshes (level
/// files, scene builders) and the art library that builds them. The library builds exactly these
/// (it checks its own table against this one when it compiles), so a data file can be checked
/// against them without the art itself. A name is its word, then an optional "_suffix" and a
/// variant number ("building3", "sky_rain"); matching ignores case.
class MeshNames {
  public:
    static constexpr std::array<std::string_view, 66> kWords{
        {"sky",           "skybox",    "bus",         "truck",   "animaltruck", "driver", "passenger",
         "pedestrian",    "character", "person",      "figure",  "civilian",    "man",    "woman",
         "player",        "animal",    "cow",         "sheep",   "goat",        "camel",  "tree",
         "pine",          "palm",      "cactus",      "bush",    "rock",        "dune",   "building",
         "house",         "shop",      "tower",       "shelter", "busstop",     "zone",   "stopzone",
         "parking",       "arrow",     "checkpoint",  "gate",    "water",       "road",   "terrain",
         "ground",        "fence",     "barrier",     "hazard",  "cone",        "lamp",   "streetlight",
         "sign",          "fuelpump",  "fuelstation", "pump",    "bench",       "door",   "pen",
         "steeringwheel", "wheel",     "kerb",        "verge",   "marking",     "zebra",  "car",
         "roadsign",      "stopsign",  "crossingpost"}};

    /// True when `word` (lower case, no suffix or number) is one of kWords.
    static constexpr bool isWord(std::string_view word) {
        return std::find(kWords.begin(), kWords.end(), word) != kWords.end();
    }
};

}  // namespace br
