// The machine's storage, FileStorage: on the desktop platform/core/Storage.cpp, in the wasm32-wasi
// build src/backends/web/WasiFileStorage.cpp. Both keep the same promises, checked in a scratch
// folder: BUSRIDE_SCRATCH (the WASI runner preopens it and names it there), else one under /tmp.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/SettingsStore.h"
#include "platform/core/Storage.h"

namespace {

namespace fs = std::filesystem;
using br::FileStorage;
using br::Storage;

// A fresh folder under the scratch folder for one test.
fs::path scratch(const char* name) {
    std::string root;
    if (const char* given = std::getenv("BUSRIDE_SCRATCH")) {
        root = given;
    } else {
#if defined(__wasi__)
        return {};
#else
        root = "/tmp/busride-storage-test-" + std::to_string(::getpid());
#endif
    }
    ::mkdir(root.c_str(), 0755);
    const fs::path dir = fs::path(root) / name;
    // Leftovers of an earlier run.
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d))
            std::remove((dir / e->d_name).c_str());
        ::closedir(d);
    }
    return dir;
}

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string readBack(const fs::path& file, Storage::ReadStatus expected = Storage::ReadStatus::Ok) {
    std::string bytes, error;
    EXPECT_EQ(FileStorage::machine().read(file, 1 << 20, bytes, error), expected) << file << ": " << error;
    return bytes;
}

TEST(MachineStorage, WritesWholeFilesInFoldersItMakesAndLeavesNoTemporaryFile) {
    const fs::path dir = scratch("write");
    ASSERT_FALSE(dir.empty()) << "the runner names no scratch folder (BUSRIDE_SCRATCH)";
    const fs::path file = dir / "deeper" / "settings.txt";
    readBack(file, Storage::ReadStatus::Missing);
    ASSERT_FALSE(FileStorage::machine().writeAtomically(file, "first", ".tmp"));
    ASSERT_FALSE(FileStorage::machine().writeAtomically(file, "second, longer", ".tmp"));
    EXPECT_EQ(readBack(file), "second, longer");
    EXPECT_EQ(namesIn(file.parent_path()), (std::vector<std::string>{"settings.txt"}));

    std::string bytes, error;
    EXPECT_EQ(FileStorage::machine().read(file, 4, bytes, error), Storage::ReadStatus::Failed);
    EXPECT_NE(error.find("larger than 4 bytes"), std::string::npos) << error;
    EXPECT_EQ(FileStorage::machine().read(dir, 100, bytes, error), Storage::ReadStatus::Failed);
}

TEST(MachineStorage, MovesOnlyToAFreeNameAndClearsLeftoversByPrefix) {
    const fs::path dir = scratch("move");
    ASSERT_FALSE(dir.empty()) << "the runner names no scratch folder (BUSRIDE_SCRATCH)";
    for (const char* name : {"a.txt", "b.txt", "a.txt.tmpQWERTY", "a.txt.tmpASDFGH"})
        ASSERT_FALSE(FileStorage::machine().writeAtomically(dir / name, name, ".new"));
    EXPECT_EQ(FileStorage::machine().moveIfFree(dir / "a.txt", dir / "b.txt"), EEXIST);
    EXPECT_EQ(readBack(dir / "b.txt"), "b.txt");
    EXPECT_EQ(FileStorage::machine().moveIfFree(dir / "a.txt", dir / "c.txt"), 0);
    EXPECT_EQ(readBack(dir / "c.txt"), "a.txt");
    FileStorage::machine().removeStartingWith(dir / "a.txt", "a.txt.tmp");
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"b.txt", "c.txt"}));
}

TEST(MachineStorage, SettingsSurviveAReload) {
    const fs::path dir = scratch("settings");
    ASSERT_FALSE(dir.empty()) << "the runner names no scratch folder (BUSRIDE_SCRATCH)";
    {
        br::SettingsStore store(dir / "settings.txt");
        store.setInt("LevelNo", 7);
        EXPECT_TRUE(store.flush());
    }
    br::SettingsStore again(dir / "settings.txt");
    EXPECT_EQ(again.getInt("LevelNo", 0), 7);
}

}  // namespace
