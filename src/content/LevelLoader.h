#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "content/ContentResult.h"
#include "content/LevelData.h"
#include "platform/core/Storage.h"

namespace br {

/// Largest level file the loader accepts, in bytes; anything bigger is not a hand-made level.
inline constexpr std::size_t kMaxLevelFileBytes = 1024 * 1024;

/// What a level will build, worked out from its data before anything is built: scene objects (an
/// upper bound: a roadside prop that would stand on the road is left out when built), weather
/// zones and trigger volumes.
struct LevelCost {
    std::size_t objects = 0;
    std::size_t weatherZones = 0;
    std::size_t triggers = 0;
};

/// The budget a level must fit, as a level file must fit kMaxLevelFileBytes: the busiest shipped
/// level builds about 200 objects, 2 weather zones and 14 triggers; the budget leaves room for far
/// bigger levels (and for any one list at its length cap) while keeping a level's load to moments
/// and its frames at full rate.
inline constexpr std::size_t kMaxLevelObjects = 20000;
inline constexpr std::size_t kMaxLevelWeatherZones = 32;
inline constexpr std::size_t kMaxLevelTriggers = 1200;

/// What `level` will build.
LevelCost levelCost(const LevelData& level);

/// Reads one level file. Any problem (unreadable file, bad JSON, a missing, unknown or out-of-range
/// field, a value that contradicts the level number's rules, a level past the budget above) fails
/// the whole level. A level read whole whose water or obstacles stand within the road's verge
/// (hazardsInVerge) is kept, and each such trigger is named, with its file and field, in a warning.
ContentResult<LevelData> loadLevel(const std::filesystem::path& path,
                                   Storage& storage = FileStorage::machine());

/// Reads a level from JSON text; `fileName` names it in the errors.
ContentResult<LevelData> parseLevel(std::string_view text, const std::string& fileName);

/// The .json files in <assets>/levels that are not one of the game's levels, sorted.
std::vector<std::filesystem::path> unusedLevelFiles(const std::filesystem::path& assetsDir,
                                                    Storage& storage = FileStorage::machine());

/// Path of level `number`'s file under the assets directory: <assets>/levels/levelNN.json.
std::filesystem::path levelFilePath(const std::filesystem::path& assetsDir, int number);

/// Reads all kLevelCount levels; on success entry i is level i + 1. Each file's "number" must match
/// its file name. Errors of every file are collected. Every other .json file in the levels folder is
/// named in a warning (the game never plays it) but does not fail the load.
ContentResult<std::vector<LevelData>> loadAllLevels(const std::filesystem::path& assetsDir,
                                                    Storage& storage = FileStorage::machine());

}  // namespace br
