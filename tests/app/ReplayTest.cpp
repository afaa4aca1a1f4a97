/*
 * Checks that a run can be reproduced: the same seed, frame count and input script must end in the
 * same state hash, whether GameRun plays them in this process or the built binary does in a fresh
 * one. An edited script must end in a different hash, and a malformed one must stop the binary
 * with an error. Runs start from a save folder of their own, because leftover progress would
 * change the starting state and so the hash.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/CommandLine.h"
#include "app/GameRun.h"
#include "platform/core/Log.h"
#include "platform/replay/InputPlayer.h"
#include "platform/replay/InputScript.h"
#include "platform/replay/StateHash.h"
#include "support/ShippedContent.h"

namespace br {
namespace {

// A short drive from the wheel: race, steer, change the camera, brake, honk.
constexpr const char* kScript =
    "2.00 press GO\n"
    "3.00 press RightBtn\n"
    "3.60 release RightBtn\n"
    "4.00 tap CAM\n"
    "6.00 release GO\n"
    "6.10 press BRAKE\n"
    "7.00 key H\n";
// Has to reach past the last script line, at 7.00, or the player would not be finished when
// hashInProcess checks it.
constexpr int kFrames = 480;
constexpr uint64_t kSeed = 7;

// The process id keeps test processes running side by side apart. Within one process the same name
// gives the same path, so two with one name must not be alive together.
struct TempDir {
    std::filesystem::path path;
    explicit TempDir(const std::string& name)
        : path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

// Mirrors the flags hashOfBinary puts on its command line. A setting changed in only one of the
// two would compare different runs.
CommandLine levelOne() {
    CommandLine cl;
    cl.headless = true;
    cl.level = 1;
    cl.drive = true;
    cl.seed = kSeed;
    cl.frames = kFrames;
    cl.stateHash = true;
    return cl;
}

// Runs level 1 with the script in this process, from an empty save, as the binary would.
std::string hashInProcess(const std::string& script, size_t skipped = 0) {
    // Declared before the run, so it is destroyed after it and the folder outlives the game using
    // it.
    TempDir data("busride-replay");
    auto parsed = parseInputScript(script, "script");
    EXPECT_TRUE(parsed.ok()) << parsed.errorText();
    LogCapture quiet;
    GameRun run(levelOne(), test::shippedContent(), data.path);
    run.setScript(parsed.events);
    EXPECT_EQ(run.runHeadless(), 0);
    EXPECT_TRUE(run.player().finished());
    EXPECT_EQ(run.player().skipped(), skipped) << "lines that found no control on screen";
    return StateHash::text(run.stateHash());
}

// Runs the built binary on the script and reads the hash it prints.
std::string hashOfBinary(const std::string& script) {
    TempDir data("busride-replay-exe");
    const auto file = data.path / "script.txt";
    std::ofstream(file) << script;
    const std::string cmd = std::string(BUSRIDE_EXE) + " --headless --level 1 --drive --seed " +
                            std::to_string(kSeed) + " --frames " + std::to_string(kFrames) +
                            " --state-hash --input " + file.string() + " --data-dir " +
                            (data.path / "save").string() + " 2>/dev/null";
    // Standard error is dropped, so log lines there cannot mix with the hash read from standard
    // output.
    std::FILE* pipe = ::popen(cmd.c_str(), "r");
    // Failures come back as text that matches no hash, so the caller's comparison fails and shows
    // the reason.
    if (!pipe) return "no process";
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    EXPECT_EQ(::pclose(pipe), 0) << out;
    const std::string tag = "state hash: ";
    const size_t at = out.find(tag);
    return at == std::string::npos ? "no hash in: " + out : out.substr(at + tag.size(), 16);
}

TEST(Replay, TheSameScriptGivesTheSameHashInThisProcessAndInAFreshOne) {
    ASSERT_TRUE(test::shippedContentLoads());
    const std::string first = hashInProcess(kScript);
    EXPECT_EQ(hashInProcess(kScript), first) << "a second run in the same process";
    EXPECT_EQ(hashOfBinary(kScript), first) << "the built game in a fresh process";
}

TEST(Replay, ChangingOneLineOfTheScriptChangesTheHash) {
    ASSERT_TRUE(test::shippedContentLoads());
    std::string braking = kScript;
    // The 13 characters of "2.00 press GO" are swapped, so GO is never pressed and its release at
    // 6.00 is the one skipped line expected below.
    braking.replace(braking.find("2.00 press GO"), 13, "2.00 press BRAKE");
    const std::string driven = hashInProcess(kScript);
    EXPECT_NE(hashInProcess(braking, 1), driven) << "(the release of GO finds nothing held)";
    std::string later = kScript;
    // Only the time is overwritten: RightBtn is held from 3.00 to 3.90 instead of 3.60.
    later.replace(later.find("3.60 release"), 4, "3.90");
    EXPECT_NE(hashInProcess(later), driven) << "a release a moment later steers longer";
}

TEST(Replay, ASoakSeedPlaysTheSameRunAgain) {
    ASSERT_TRUE(test::shippedContentLoads());
    auto soak = [] {
        TempDir data("busride-soak");
        CommandLine cl = levelOne();
        cl.monkey = 11;
        cl.frames = 1500;
        LogCapture quiet;
        GameRun run(cl, test::shippedContent(), data.path);
        EXPECT_EQ(run.runHeadless(), 0);
        std::FILE* sink = std::tmpfile();
        EXPECT_EQ(run.finish(0, sink), 0) << "no growth and no error across the reloads";
        std::fclose(sink);
        return StateHash::text(run.stateHash());
    };
    // The two calls run one after the other, so the first has removed its folder before the second
    // creates the same path.
    EXPECT_EQ(soak(), soak()) << "a failing seed can be run again to look at it";
}

TEST(Replay, ABadScriptStopsTheGameWithTheFileAndLine) {
    TempDir data("busride-replay-bad");
    const auto file = data.path / "bad.txt";
    std::ofstream(file) << "1 press GO\n2 honk\n";
    const std::string cmd = std::string(BUSRIDE_EXE) + " --headless --frames 10 --input " + file.string() +
                            " --data-dir " + (data.path / "save").string() + " 2>&1";
    std::FILE* pipe = ::popen(cmd.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    EXPECT_NE(::pclose(pipe), 0);
    EXPECT_NE(out.find("bad.txt:2: expected one of press"), std::string::npos) << out;
}

}  // namespace
}  // namespace br
