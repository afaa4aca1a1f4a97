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

// Removes `path` and everything under it (without std::filesystem's operations, which WASI lacks).
void removeTree(const fs::path& path) {
    struct stat info {};
    // lstat does not follow symbolic links, so a link is removed itself and its target stays. A
    // path that does not exist ends here quietly.
    if (::lstat(path.c_str(), &info) != 0) return;
    if (S_ISDIR(info.st_mode)) {
        // The names are gathered and the folder closed before anything is deleted, so removal
        // cannot disturb the listing and no folder handle stays open during the recursion.
        std::vector<std::string> names;
        if (DIR* d = ::opendir(path.c_str())) {
            while (const dirent* e = ::readdir(d))
                if (std::string_view(e->d_name) != "." && std::string_view(e->d_name) != "..")
                    names.push_back(e->d_name);
            ::closedir(d);
        }
        for (const std::string& n : names)
            removeTree(path / n);
        ::rmdir(path.c_str());
    } else {
        std::remove(path.c_str());
    }
}

// A fresh folder under the scratch folder for one test, removed again at its end (with the
// /tmp folder it made on the desktop).
struct Scratch {
    explicit Scratch(const char* name) {
        if (const char* given = std::getenv("BUSRIDE_SCRATCH")) {
            root = given;
        } else {
#if !defined(__wasi__)
            // The process id keeps test runs that overlap in separate folders.
            root = "/tmp/busride-storage-test-" + std::to_string(::getpid());
            own = true;
#endif
        }
        // Without BUSRIDE_SCRATCH a WASI build has no root, so `dir` stays empty; each test
        // asserts on that before it touches a file.
        if (root.empty()) return;
        ::mkdir(root.c_str(), 0755);
        dir = fs::path(root) / name;
        removeTree(dir);  // what an earlier run left
    }
    ~Scratch() {
        if (dir.empty()) return;
        removeTree(dir);
        // rmdir removes only an empty folder, so a root that still holds something else stays. A
        // folder named by BUSRIDE_SCRATCH is left in place, as `own` is false.
        if (own) ::rmdir(root.c_str());
    }
    std::string root;
    bool own = false;
    fs::path dir;
};

// Sorted because readdir promises no order. Names that start with a dot are skipped, and a folder
// that cannot be opened gives an empty list.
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

// Reads at most 1 MiB (1 << 20 bytes). A status other than `expected` is recorded as a failure,
// but the test continues with whatever bytes came back.
std::string readBack(const fs::path& file, Storage::ReadStatus expected = Storage::ReadStatus::Ok) {
    std::string bytes, error;
    EXPECT_EQ(FileStorage::machine().read(file, 1 << 20, bytes, error), expected) << file << ": " << error;
    return bytes;
}

TEST(MachineStorage, WritesWholeFilesInFoldersItMakesAndLeavesNoTemporaryFile) {
    const Scratch folder("write");
    const fs::path& dir = folder.dir;
    ASSERT_FALSE(dir.empty()) << "the runner names no scratch folder (BUSRIDE_SCRATCH)";
    const fs::path file = dir / "deeper" / "settings.txt";
    readBack(file, Storage::ReadStatus::Missing);
    // writeAtomically returns an error or nothing, so false means success. Scratch makes only the
    // root, so this first write has to create both `dir` and "deeper".
    ASSERT_FALSE(FileStorage::machine().writeAtomically(file, "first", ".tmp"));
    ASSERT_FALSE(FileStorage::machine().writeAtomically(file, "second, longer", ".tmp"));
    EXPECT_EQ(readBack(file), "second, longer");
    EXPECT_EQ(namesIn(file.parent_path()), (std::vector<std::string>{"settings.txt"}));
    // A folder's entries as paths, without "." and "..".
    EXPECT_EQ(FileStorage::machine().list(file.parent_path()), (std::vector<fs::path>{file}));
    EXPECT_TRUE(FileStorage::machine().list(dir / "absent").empty());

    std::string bytes, error;
    // The file holds 14 bytes, well over the limit of 4.
    EXPECT_EQ(FileStorage::machine().read(file, 4, bytes, error), Storage::ReadStatus::TooLarge);
    EXPECT_NE(error.find("larger than 4 bytes"), std::string::npos) << error;
    EXPECT_EQ(FileStorage::machine().read(dir, 100, bytes, error), Storage::ReadStatus::NotAFile);
}

TEST(MachineStorage, MovesOnlyToAFreeNameAndClearsLeftoversByPrefix) {
    const Scratch folder("move");
    const fs::path& dir = folder.dir;
    ASSERT_FALSE(dir.empty()) << "the runner names no scratch folder (BUSRIDE_SCRATCH)";
    // Each file contains its own name, so after a move the contents still tell which file it was.
    for (const char* name : {"a.txt", "b.txt", "a.txt.tmpQWERTY", "a.txt.tmpASDFGH"})
        ASSERT_FALSE(FileStorage::machine().writeAtomically(dir / name, name, ".new"));
    // The target is taken: the call must report EEXIST and leave b.txt with its own contents,
    // which the next line reads back.
    EXPECT_EQ(FileStorage::machine().moveIfFree(dir / "a.txt", dir / "b.txt"), EEXIST);
    EXPECT_EQ(readBack(dir / "b.txt"), "b.txt");
    EXPECT_EQ(FileStorage::machine().moveIfFree(dir / "a.txt", dir / "c.txt"), 0);
    EXPECT_EQ(readBack(dir / "c.txt"), "a.txt");
    // By now a.txt itself has moved to c.txt, so clearing has to work from the path and prefix
    // alone. Both "a.txt.tmp" files go, while b.txt and c.txt do not match the prefix.
    FileStorage::machine().removeStartingWith(dir / "a.txt", "a.txt.tmp");
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"b.txt", "c.txt"}));
}

TEST(MachineStorage, SettingsSurviveAReload) {
    const Scratch folder("settings");
    const fs::path& dir = folder.dir;
    ASSERT_FALSE(dir.empty()) << "the runner names no scratch folder (BUSRIDE_SCRATCH)";
    {
        // The inner scope destroys the first store before the second opens, so the value has to
        // come from the file.
        br::SettingsStore store(dir / "settings.txt");
        store.setInt("LevelNo", 7);
        EXPECT_TRUE(store.flush());
    }
    br::SettingsStore again(dir / "settings.txt");
    // The fallback 0 differs from the stored 7, so a lost setting cannot pass.
    EXPECT_EQ(again.getInt("LevelNo", 0), 7);
}

}  // namespace
