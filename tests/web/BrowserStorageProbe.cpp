// The save and the assets as the browser build keeps them: BrowserStorage through the page's
// br_store_* and br_asset_* imports (web/storage.js, web/bundle.js), for
// tests/web/js/browser-storage.test.mjs to run on Node with a stand-in local storage and a bundle
// of the shipped assets. Prints what it finds, one fact a line:
//   probe save     the settings read, then 500 more TotalCash (700 at first) and LevelCompleted=2 saved
//   probe assets   the size of levels/level01.json and the number of level files listed
#include <cstdio>
#include <cstring>
#include <string>

#include "backends/web/BrowserStorage.h"
#include "platform/core/SettingsStore.h"

int main(int argc, char** argv) {
    br::BrowserStorage storage;
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "save") {
        br::SettingsStore store(br::BrowserStorage::kDataRoot / "settings.txt", &storage);
        std::printf("loaded %d TotalCash=%d\n", static_cast<int>(store.values().size()), store.getInt("TotalCash", -1));
        store.setInt("TotalCash", store.getInt("TotalCash", 200) + 500);
        store.setInt("LevelCompleted", 2);
        const bool saved = store.flush();
        std::printf("saved %d%s%s\n", saved ? 1 : 0, saved ? "" : " ", saved ? "" : store.lastFailure().c_str());
        return 0;
    }
    if (what == "assets") {
        std::string bytes, error;
        const auto status = storage.read(br::BrowserStorage::kAssetsRoot / "levels/level01.json", 1 << 24, bytes, error);
        std::printf("level1 %d %zu\n", status == br::Storage::ReadStatus::Ok ? 1 : 0, bytes.size());
        std::printf("missing %d\n", storage.read("/assets/levels/none.json", 1 << 24, bytes, error) ==
                                        br::Storage::ReadStatus::Missing);
        std::printf("levels %zu\n", storage.list(br::BrowserStorage::kAssetsRoot / "levels").size());
        std::printf("outside %d\n", storage.read("/etc/passwd", 1 << 24, bytes, error) == br::Storage::ReadStatus::Missing);
        return 0;
    }
    std::fprintf(stderr, "usage: probe save|assets\n");
    return 2;
}
