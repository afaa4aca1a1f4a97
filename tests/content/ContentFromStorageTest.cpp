/*
 * Checks that game content can be loaded through a storage object instead of the disk. The shipped
 * files are copied into an in-memory map from path to bytes under a made-up root, and the loader
 * is given that root and storage. The tests compare the outcome with a normal load, then remove or
 * damage single entries and add stray ones to see what is reported.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "content/GameContent.h"
#include "content/LevelLoader.h"
#include "support/MemoryStorage.h"

namespace br {
namespace {

// The shipped asset files, copied into a storage with no file system behind it, as a backend that
// fetches its assets in one bundle would hold them.
test::MemoryStorage bundleOfTheShippedAssets(const std::filesystem::path& root) {
    test::MemoryStorage storage;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(defaultAssetsDir())) {
        // The walk also yields folders, which have no bytes to copy; they survive only as part of
        // the file paths.
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::filesystem::path inBundle = root / entry.path().lexically_relative(defaultAssetsDir());
        storage.files[inBundle.string()].assign(std::istreambuf_iterator<char>(in),
                                                std::istreambuf_iterator<char>());
    }
    return storage;
}

TEST(ContentFromStorage, LoadsEveryLevelTheFleetAndTheAdsFromTheStorageGiven) {
    const std::filesystem::path root = "/bundle/assets";
    test::MemoryStorage storage = bundleOfTheShippedAssets(root);
    ASSERT_FALSE(storage.files.empty());
    const ContentResult<GameContent> fromDisk = loadGameContent(defaultAssetsDir());
    const ContentResult<GameContent> fromBundle = loadGameContent(root, storage);
    ASSERT_TRUE(fromDisk.ok());
    ASSERT_TRUE(fromBundle.ok()) << fromBundle.errors().front().text();
    // Only the number of levels and buses is compared with the disk. The ads file is covered by
    // ok() above, since a missing ads.json makes the load fail, as the next test shows.
    EXPECT_EQ(fromBundle.value().levels.size(), fromDisk.value().levels.size());
    EXPECT_EQ(fromBundle.value().fleet.buses.size(), fromDisk.value().fleet.buses.size());
}

TEST(ContentFromStorage, AFileTheStorageLacksOrHoldsBrokenIsNamedAsOnDisk) {
    const std::filesystem::path root = "/bundle/assets";
    struct Case {
        const char* file;
        const char* bytes;  // nullptr: the file is taken out of the bundle
        const char* message;
    };
    const Case cases[] = {
        {"levels/level03.json", nullptr, "cannot read the file: it does not exist or is not a regular file"},
        {"buses.json", "{", "buses.json"},
        {"ads.json", nullptr, "cannot read the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        test::MemoryStorage storage = bundleOfTheShippedAssets(root);
        const std::string path = (root / c.file).string();
        // Makes sure the path names an entry that is really there. Otherwise erasing would do
        // nothing, and assigning would add an unrelated file.
        ASSERT_TRUE(storage.files.contains(path));
        if (c.bytes)
            storage.files[path] = c.bytes;
        else
            storage.files.erase(path);
        const ContentResult<GameContent> content = loadGameContent(root, storage);
        ASSERT_FALSE(content.ok());
        bool named = false;
        // The path must match in full and the text in part. For buses.json the fragment is just
        // the file name, so the wording of the syntax error is left open.
        for (const ContentError& error : content.errors())
            named = named || (error.file == path && error.text().find(c.message) != std::string::npos);
        EXPECT_TRUE(named) << content.errors().front().text();
    }
}

TEST(ContentFromStorage, AStrayLevelFileInTheBundleIsFoundThroughTheStorage) {
    const std::filesystem::path root = "/bundle/assets";
    test::MemoryStorage storage = bundleOfTheShippedAssets(root);
    // An empty object is enough, because the file should be listed as unused by its name and
    // place. The text file beside it must not be listed, hence exactly one result.
    storage.files[(root / "levels" / "level11.json").string()] = "{}";
    storage.files[(root / "levels" / "notes.txt").string()] = "";
    const auto unused = unusedLevelFiles(root, storage);
    ASSERT_EQ(unused.size(), 1u);
    EXPECT_EQ(unused[0], root / "levels" / "level11.json");
}

}  // namespace
}  // namespace br
