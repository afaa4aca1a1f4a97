#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "content/BusFleet.h"
#include "content/ContentResult.h"
#include "platform/core/Storage.h"

namespace br {

/// Largest fleet file the loader accepts, in bytes.
inline constexpr std::size_t kMaxFleetFileBytes = 256 * 1024;

/// Fewest buses the garage is built for.
inline constexpr int kMinFleetSize = 2;

/// Reads the bus fleet file. Any problem fails the whole fleet: a missing, unknown or out-of-range
/// field, a bus 0 that is not free, a later bus that is free, or two buses with one name.
ContentResult<BusFleet> loadFleet(const std::filesystem::path& path,
                                  Storage& storage = FileStorage::machine());

/// Reads a fleet from JSON text; `fileName` names it in the errors.
ContentResult<BusFleet> parseFleet(std::string_view text, const std::string& fileName);

/// Path of the fleet file under the assets directory: <assets>/buses.json.
std::filesystem::path fleetFilePath(const std::filesystem::path& assetsDir);

}  // namespace br
