#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameRun.h"
#include "platform/core/DataDirLock.h"

namespace fs = std::filesystem;

namespace {

struct Exited {
    int exitCode = -1;
    std::string err;
};

// Runs the game with `args` and `--data-dir dir`; keeps its exit code and standard error.
Exited runGame(const std::string& args, const fs::path& dir) {
    const fs::path errFile = fs::temp_directory_path() / ("busride-stderr-" + std::to_string(::getpid()));
    const std::string cmd = std::string(BUSRIDE_EXE) + " " + args + " --data-dir " + dir.string() +
                            " >/dev/null 2>" + errFile.string();
    Exited run;
    const int status = std::system(cmd.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    run.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    fs::remove(errFile);
    return run;
}

// A fresh folder under /tmp, removed at the end.
struct Folder {
    fs::path path = fs::temp_directory_path() / ("busride-data-" + std::to_string(::getpid()));
    Folder() { fs::remove_all(path); }
    ~Folder() {
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
};

}  // namespace

TEST(DataFolder, ASecondCopyOnTheSameFolderSaysSoAndWritesNothing) {
    Folder folder;
    const std::string args = "--headless --frames 30 --level 3";
    {
        // The first copy: it holds the folder for as long as it runs.
        const br::DataDirLock first(folder.path);
        ASSERT_TRUE(first.held()) << first.problem();
        const Exited second = runGame(args, folder.path);
        EXPECT_NE(second.exitCode, 0);
        EXPECT_NE(second.err.find("the game is already running"), std::string::npos) << second.err;
        EXPECT_FALSE(fs::exists(folder.path / "settings.txt")) << "the second copy wrote its progress";
    }
    // Once the first copy has gone, the game starts and saves as usual.
    const Exited alone = runGame(args, folder.path);
    EXPECT_EQ(alone.exitCode, 0) << alone.err;
    EXPECT_TRUE(fs::exists(folder.path / "settings.txt"));
}

TEST(DataFolder, ProgressThatCannotBeSavedAtExitIsAnErrorNamingWhatWasLost) {
    // Saving is impossible throughout (a plain file where the folder should be), as on a full disk.
    Folder folder;
    fs::create_directories(folder.path);
    std::ofstream(folder.path / "blocked") << "a file, not a folder";
    const Exited run = runGame("--headless --frames 30 --level 3", folder.path / "blocked");
    EXPECT_EQ(run.exitCode, br::GameRun::kSaveFailed) << run.err;
    EXPECT_NE(run.err.find("progress could not be saved"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("lost: LevelNo=3"), std::string::npos) << run.err;
}
