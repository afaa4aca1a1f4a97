/*
 * Checks that a data folder has one holder at a time, both within a process and between processes,
 * and that the lock ends with its holder and not with its file. The tests work in a temporary
 * folder named after the process id, which is removed before and after each of them.
 */
#include "platform/core/DataDirLock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace br {
namespace {

namespace fs = std::filesystem;

struct LockFolder : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("busride-lock-" + std::to_string(::getpid()));
    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(LockFolder, OneHolderAtATimeAndTheLockGoesWithItsHolder) {
    auto first = std::make_unique<DataDirLock>(dir / "busride");
    ASSERT_TRUE(first->held()) << first->problem();
    EXPECT_TRUE(fs::exists(dir / "busride" / DataDirLock::kLockFileName));

    const DataDirLock second(dir / "busride");
    EXPECT_FALSE(second.held());
    EXPECT_TRUE(second.takenByAnother());

    // Another process finds it taken too.
    const pid_t child = ::fork();
    // The answer travels back as the exit status. _exit runs no destructors, so the child's copy
    // of first is not destroyed here.
    if (child == 0) ::_exit(DataDirLock(dir / "busride").takenByAnother() ? 0 : 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    first.reset();
    EXPECT_TRUE(DataDirLock(dir / "busride").held()) << "the lock file left behind is no lock";
}

TEST_F(LockFolder, AFolderThatCannotHoldALockIsNotTakenForARunningCopy) {
    fs::create_directories(dir);
    std::ofstream(dir / "file") << "not a folder";
    // The path names a plain file, so locking fails for a reason other than a second copy, and
    // problem() has to say why.
    const DataDirLock lock(dir / "file");
    EXPECT_FALSE(lock.held());
    EXPECT_FALSE(lock.takenByAnother());
    EXPECT_FALSE(lock.problem().empty());
}

}  // namespace
}  // namespace br
