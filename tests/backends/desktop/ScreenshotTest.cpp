/*
 * Checks that a picture is saved whole or not at all, and that a failed save hands its reason on.
 * Some tests call Screenshot::writePng directly, on real paths, under a file size limit and with
 * an in-memory storage; others go through the game's command line and an F12 press in a running
 * DesktopRunner. The reason is then looked for in the error string, the child's stderr or the
 * toast. Tests that write to the real disk work inside a TempDir, made at their start and removed
 * at their end.
 */
#include "backends/desktop/Screenshot.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "backends/desktop/DesktopRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiSystem.h"
#include "support/MemoryStorage.h"
#include "support/OffscreenRun.h"
#include "support/Video.h"

namespace br {
namespace {

namespace fs = std::filesystem;

// The process id keeps test processes that run side by side apart. Tests within one process reuse
// the same path one after another, so the constructor clears whatever is there before making the
// folder.
struct TempDir {
    fs::path dir = fs::temp_directory_path() / ("busride-shots-" + std::to_string(::getpid()));
    TempDir() {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~TempDir() {
        // An exception leaving a destructor would end the process, so a failed removal goes into
        // an error code that is dropped.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// A picture that does not compress to nothing.
Pixmap noise(int w, int h) {
    Pixmap img(w, h);
    // The fixed seed gives the same bytes for the same size on each call. Bits 16 to 23 are taken
    // because the lowest bits of such a generator repeat after a few steps.
    uint32_t x = 12345;
    for (uint8_t& b : img.rgba) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 16);
    }
    return img;
}

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An empty folder gives false too, since n stays 0. Paths are compared as spelled, so `file` has
// to be built from the same `dir`.
bool onlyFile(const fs::path& dir, const fs::path& file) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        ++n;
        if (entry.path() != file) return false;
    }
    return n == 1;
}

TEST(Screenshot, WritesAPictureThatReadsBackAndLeavesNoTemporaryFile) {
    TempDir t;
    // Neither "new" nor "folder" exists yet, so the save has to make both levels.
    const fs::path file = t.dir / "new" / "folder" / "shot.png";
    const Pixmap img = noise(32, 16);
    std::string error;
    ASSERT_TRUE(Screenshot::writePng(img, file, error)) << error;
    const Pixmap back = Screenshot::readPng(file);
    EXPECT_EQ(back.width, 32);
    EXPECT_EQ(back.rgba, img.rgba);
    EXPECT_TRUE(onlyFile(file.parent_path(), file));
}

TEST(Screenshot, APictureThatCannotBeSavedSaysWhy) {
    TempDir t;
    fs::create_directories(t.dir / "a-folder");
    // The unnamed stream closes at the end of this statement, so the byte is in the file before
    // writePng meets it.
    std::ofstream(t.dir / "a-file") << "x";
    struct Case {
        const char* name;
        fs::path file;
        const char* reason;
    };
    // Appending an empty path leaves a trailing separator, so the last target has an empty
    // filename().
    const Case cases[] = {
        {"a folder in the way", t.dir / "a-folder", "is a folder"},
        {"a folder that cannot be made", t.dir / "a-file" / "shot.png", "cannot make the folder"},
        {"a device, not a file", "/dev/full", "not a regular file"},
        {"no file name", t.dir / "", "no file name"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Screenshot::writePng(noise(8, 8), c.file, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
    // A refused save must also leave what stood in its way as it was.
    EXPECT_TRUE(fs::is_directory(t.dir / "a-folder"));
    EXPECT_EQ(readAll(t.dir / "a-file"), "x");
}

// A disk that fills up part way through: the write fails, says so, and the older picture stays.
TEST(Screenshot, AFullDiskFailsAndKeepsTheOlderPicture) {
    TempDir t;
    const fs::path file = t.dir / "shot.png";
    std::string error;
    ASSERT_TRUE(Screenshot::writePng(noise(8, 8), file, error)) << error;
    const std::string before = readAll(file);

    // Files may grow to 4 KiB only, as on a disk with 4 KiB left; the write reports the error
    // instead of the signal stopping the process.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays, which lets an unprivileged process
    // raise the soft one again afterwards.
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // 256 x 256 pixels of noise are 262144 bytes before packing and shrink little, so the file
    // passes 4096 bytes part way. The 8 x 8 picture above has only 256 bytes of pixels.
    const bool ok = Screenshot::writePng(noise(256, 256), file, error);
    // Restored before the first check, because the limit holds for the whole process: test output
    // sent to a file would run into it as well.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(readAll(file), before) << "the older picture was damaged";
    EXPECT_TRUE(onlyFile(t.dir, file)) << "a temporary file was left behind";
}

// The game itself: `--screenshot` that cannot be saved ends the run non-zero with the reason.
TEST(Screenshot, TheGameExitsWithTheReasonWhenItsScreenshotCannotBeSaved) {
    TempDir t;
    fs::create_directories(t.dir / "a-folder");
    for (const fs::path& target : {t.dir / "a-folder", fs::path("/dev/full")}) {
        const fs::path log = t.dir / "stderr.txt";
        const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                                std::string(BUSRIDE_EXE) + " --level 1 --frames 3 --data-dir " +
                                (t.dir / "data").string() + " --screenshot " + target.string() + " 2>" +
                                log.string() + " >/dev/null";
        // system() returns a wait status, not an exit code, so it is unpacked with the W macros. A
        // shell also reports a crashed command as non-zero, which is why the message is checked
        // besides the code.
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        const std::string err = readAll(log);
        BUSRIDE_NEEDS_VIDEO(err.find("no display") != std::string::npos);
        EXPECT_NE(WEXITSTATUS(status), 0) << target;
        EXPECT_NE(err.find("screenshot not saved: " + target.string()), std::string::npos) << err;
        // "screenshot not saved" does not contain this text, so the expected message cannot trip
        // the check.
        EXPECT_EQ(err.find("screenshot saved"), std::string::npos) << err;
    }
}

// F12 in play: a screenshot that cannot be saved is shown to the player, and the game goes on.
TEST(Screenshot, F12ThatCannotSaveShowsTheReasonOnScreen) {
    TempDir t;
    // The screenshots folder cannot be made: a file holds its name.
    std::ofstream(t.dir / "screenshots") << "x";
    Engine engine;
    UiSystem ui(engine);
    DesktopRunner runner;
    test::setUpOffscreen(runner, 5);
    runner.fixedStep = 1.0 / 60;
    runner.dataDir = t.dir;
    runner.beforeFrame = [](Engine&, int64_t n) {
        if (n != 1) return;
        // Zeroing the event leaves no modifier keys and no repeat flag set. SDL copies the event
        // into its queue, so a local is enough.
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_F12;
        SDL_PushEvent(&e);
    };
    const int code = runner.run(engine);
    BUSRIDE_NEEDS_VIDEO(code == DesktopRunner::kNoVideo);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(ui.toast().visible());
    // rfind with position 0 can match only at the very start, which makes this a "starts with"
    // test.
    EXPECT_EQ(ui.toast().text().rfind("Screenshot not saved: cannot make the folder", 0), 0u)
        << ui.toast().text();
}

// A backend whose files are not the machine's: the picture goes into its storage whole, and
// nothing is written to the disk.
TEST(Screenshot, APictureGoesIntoTheStorageGiven) {
    test::MemoryStorage storage;
    const fs::path file = "/no-such-disk/shots/shot.png";
    std::string error;
    const Pixmap img = noise(16, 8);
    ASSERT_TRUE(Screenshot::writePng(img, file, error, storage)) << error;
    // Checked first, since operator[] below would add an empty entry for a missing key.
    ASSERT_TRUE(storage.files.contains(file.string()));
    EXPECT_EQ(storage.files[file.string()].substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_FALSE(fs::exists("/no-such-disk"));

    // The same path now fails, and the error has to name both the file and the storage's own
    // reason.
    storage.failWrites = true;
    EXPECT_FALSE(Screenshot::writePng(img, file, error, storage));
    EXPECT_NE(error.find("cannot write " + file.string()), std::string::npos) << error;
    EXPECT_NE(error.find("the quota is used up"), std::string::npos) << error;
}

}  // namespace
}  // namespace br
