#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "content/ContentResult.h"
#include "content/LevelData.h"

namespace br {

/// Largest level file the loader accepts, in bytes; anything bigger is not a hand-made level.
inline constexpr std::size_t kMaxLevelFileBytes = 1024 * 1024;

/// Reads one level file. Any problem (unreadable file, bad JSON, a missing, unknown or out-of-range
/// field, a value that contradicts the level number's rules) fails the whole level. A level read
/// whole whose water or obstacles stand within the road's verge (hazardsInVerge) is kept, and each
/// such trigger is named, with its file and field, in a warning.
ContentResult<LevelData> loadLevel(const std::filesystem::path& path);

/// Reads a level from JSON text; `fileName` names it in the errors.
ContentResult<LevelData> parseLevel(std::string_view text, const std::string& fileName);

/// The .json files in <assets>/levels that are not one of the game's levels, sorted.
std::vector<std::filesystem::path> unusedLevelFiles(const std::filesystem::path& assetsDir);

/// Path of level `number`'s file under the assets directory: <assets>/levels/levelNN.json.
std::filesystem::path levelFilePath(const std::filesystem::path& assetsDir, int number);

/// Reads all kLevelCount levels; on success entry i is level i + 1. Each file's "number" must match
/// its file name. Errors of every file are collected. Every other .json file in the levels folder is
/// named in a warning (the game never plays it) but does not fail the load.
ContentResult<std::vector<LevelData>> loadAllLevels(const std::filesystem::path& assetsDir);

}  // namespace br
