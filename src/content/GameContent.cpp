/*
 * Loads the levels, the fleet and the ads settings, and joins them into one GameContent if all of
 * them are sound. The three files are read before any result is looked at, so their errors come
 * back in one list. The check that spans files, seats against passengers, runs after that, because
 * it needs both levels and fleet to have a value. The assets directory comes from the environment
 * or from the built-in path.
 */
#include "content/GameContent.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "content/AdsLoader.h"
#include "content/FleetLoader.h"
#include "content/LevelLoader.h"

namespace br {

const LevelData& GameContent::level(int number) const {
    assert(number >= 1 && number <= static_cast<int>(levels.size()) && "level number out of range");
    // Level numbers start at 1 and the vector at 0, so level 1 is entry 0. The assert above
    // vanishes in builds with NDEBUG, so callers must keep to the range themselves.
    return levels[static_cast<std::size_t>(number - 1)];
}

ContentResult<GameContent> loadGameContent(const std::filesystem::path& assetsDir, Storage& storage) {
    ContentResult<std::vector<LevelData>> levels = loadAllLevels(assetsDir, storage);
    const std::filesystem::path fleetPath = fleetFilePath(assetsDir);
    ContentResult<BusFleet> fleet = loadFleet(fleetPath, storage);

    ContentResult<AdsConfig> ads = loadAdsConfig(adsFilePath(assetsDir), storage);
    std::vector<ContentError> errors;
    if (!levels.ok()) errors = levels.errors();
    if (!fleet.ok()) errors.insert(errors.end(), fleet.errors().begin(), fleet.errors().end());
    if (!ads.ok()) errors.insert(errors.end(), ads.errors().begin(), ads.errors().end());
    if (!errors.empty()) return ContentResult<GameContent>::failure(std::move(errors));

    // Every bus can be driven on every level, so each needs a seat path per passenger of the busiest one.
    const auto busiest =
        std::max_element(levels.value().begin(), levels.value().end(),
                         [](const LevelData& a, const LevelData& b) { return a.passengers < b.passengers; });
    // A reference into the fleet result, not a copy: the fleet may be moved out only after the
    // loop below is done with it.
    const std::vector<BusEntry>& buses = fleet.value().buses;
    for (std::size_t i = 0; i < buses.size(); ++i) {
        // With 15 passengers on the busiest level, a bus of 15 seats passes and one of 12 adds an
        // error. When levels tie, max_element gives the first of them, and that is the level the
        // message names.
        if (buses[i].seats >= busiest->passengers) continue;
        errors.push_back({fleetPath.string(), "buses[" + std::to_string(i) + "].seats",
                          "expected at least " + std::to_string(busiest->passengers) + " seats for level " +
                              std::to_string(busiest->number) + ", got " + std::to_string(buses[i].seats)});
    }
    if (!errors.empty()) return ContentResult<GameContent>::failure(std::move(errors));

    GameContent content;
    content.levels = std::move(levels.value());
    content.fleet = std::move(fleet.value());
    content.ads = std::move(ads.value());
    return ContentResult<GameContent>::success(std::move(content));
}

std::filesystem::path assetsDirFor(const char* envValue) {
    // The null test must come first, since the second test reads the first character.
    if (envValue != nullptr && envValue[0] != '\0') return std::filesystem::path(envValue);
    return std::filesystem::path(BUSRIDE_ASSETS_DIR);
}

std::filesystem::path defaultAssetsDir() {
    return assetsDirFor(std::getenv(kAssetsEnvVar));
}

}  // namespace br
