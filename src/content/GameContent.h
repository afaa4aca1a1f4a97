#pragma once

#include <filesystem>
#include <vector>

#include "ads/AdsConfig.h"
#include "content/BusFleet.h"
#include "content/ContentResult.h"
#include "content/LevelData.h"
#include "platform/core/Storage.h"

namespace br {

/// All data files the game needs before it can start: every level, the bus fleet and the ads file.
struct GameContent {
    std::vector<LevelData> levels;  ///< kLevelCount entries; entry i is level i + 1
    BusFleet fleet;
    /// Ad units, privacy settings and outbound links.
    AdsConfig ads;

    /// Level `number` (1..kLevelCount).
    const LevelData& level(int number) const;
};

/// Reads every level, the fleet and the ads file under `assetsDir` and checks them against each
/// other (every bus has a seat for each passenger of the busiest level). Errors of all files are
/// collected; any error fails the whole load.
/// Every file is read through `storage`: the machine's files, or a backend's own.
ContentResult<GameContent> loadGameContent(const std::filesystem::path& assetsDir,
                                           Storage& storage = FileStorage::machine());

/// Environment variable that points the game at another assets directory.
inline constexpr const char* kAssetsEnvVar = "BUSRIDE_ASSETS";

/// The assets directory: $BUSRIDE_ASSETS when set and not empty, else the directory built in.
std::filesystem::path defaultAssetsDir();

/// The same rule over a given value of the variable (null when unset).
std::filesystem::path assetsDirFor(const char* envValue);

}  // namespace br
