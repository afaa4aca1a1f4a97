#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "ads/AdsConfig.h"
#include "content/ContentResult.h"
#include "platform/core/Storage.h"

namespace br {

/// Largest ads file the loader accepts, in bytes; the shipped one is about 1 KB.
inline constexpr std::size_t kMaxAdsFileBytes = 256 * 1024;

/// Reads the ad units, privacy settings and outbound links (assets/ads.json). Every field is required
/// and no other is allowed; any problem fails the whole file, and every problem is reported.
ContentResult<AdsConfig> loadAdsConfig(const std::filesystem::path& path,
                                       Storage& storage = FileStorage::machine());

/// Reads the ads configuration from JSON text; `fileName` names it in the errors.
ContentResult<AdsConfig> parseAdsConfig(std::string_view text, const std::string& fileName);

/// Path of the ads file under the assets directory: <assets>/ads.json.
std::filesystem::path adsFilePath(const std::filesystem::path& assetsDir);

}  // namespace br
