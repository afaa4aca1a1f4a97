/*
 * Checks how command-line words become options, then starts the built game with such options and
 * judges the run from outside. The parsing tests call the parser in-process and read either the
 * filled options or the refusal text. The run tests launch the executable as a child process on a
 * temporary data folder and look at its exit code, and where needed at its standard output and
 * saved settings. Both halves rely on the autopilot rule: a headless start without an end of its
 * own is played to a result, so such runs stop without a frame limit.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/CommandLine.h"

using br::CommandLine;

namespace {

// Puts a program name in front to give the list the shape of main's arguments. The list is a copy,
// so the caller's words stay as they were, and it has no null after the last word, so the parser
// has to go by the count.
std::optional<CommandLine> parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "busride");
    return CommandLine::parse(static_cast<int>(args.size()), args.data(), error);
}

}  // namespace

TEST(CommandLine, ReadsTheOptionsATestOrBugReportUses) {
    std::string error;
    auto cl = parse({"--drive", "--frames", "120", "--seed", "42", "--data-dir", "/tmp/x", "--level", "3",
                     "--bus", "2", "--ads", "fail:2", "--screenshot", "shot.png", "--gles"},
                    error);
    ASSERT_TRUE(cl) << error;
    EXPECT_FALSE(cl->headless);
    EXPECT_TRUE(cl->drive);
    EXPECT_FALSE(cl->cruise);
    EXPECT_EQ(cl->frames, 120);
    EXPECT_EQ(cl->seed, 42u);
    EXPECT_EQ(cl->dataDir, "/tmp/x");
    EXPECT_EQ(cl->level, 3);
    EXPECT_EQ(cl->bus, 2);
    EXPECT_EQ(cl->ads, "fail:2");
    EXPECT_EQ(cl->screenshot, "shot.png");
    EXPECT_TRUE(cl->gles);
}

TEST(CommandLine, RefusesBadValuesWithASentence) {
    // Levels run from 1 to 10, so 0 and 11 sit just outside, and "1x" starts like a number but
    // doesn't end as one. --novice needs an autopilot run, and a headless run limited to 60 frames
    // isn't one, so it is refused there as well as alone.
    const std::vector<std::vector<const char*>> bad = {{"--frames"},
                                                       {"--frames", "ten"},
                                                       {"--frames", "-3"},
                                                       {"--seed", "1x"},
                                                       {"--data-dir", ""},
                                                       {"stray"},
                                                       {"--level", "0"},
                                                       {"--level", "11"},
                                                       {"--bus", "-1"},
                                                       {"--bogus"},
                                                       {"--autoplay-fail"},
                                                       {"--autoplay-fail", "fire"},
                                                       {"--novice"},
                                                       {"--headless", "--frames", "60", "--novice"},
                                                       {"--headless", "--screenshot", "shot.png"}};
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(parse(args, error)) << args.front();
        EXPECT_FALSE(error.empty());
    }
}

TEST(CommandLine, QuotesARefusedValueCutShortAndPrintable) {
    // A 100 KB value (or option name) is not echoed whole, and cannot put a line break into it.
    const std::string huge(100 * 1024, '7');
    const std::string hugeOption = "--" + std::string(100 * 1024, 'x');
    // Digits alone make a well-formed number that is far too large; the added letter makes it no
    // number at all.
    const std::string hugeWord = huge + "x";
    const std::string broken = "1\n\x1b[2Jx";
    const std::string inlineFrames = "--frames=" + huge + "x";
    const std::string inlineHelp = "--help=" + huge;
    // The strings above must outlive this table, which holds bare pointers into them. The rows put
    // the long text in each place a message could quote: a separate value, a value after the
    // equals sign, an option name and a stray word.
    const std::vector<std::vector<const char*>> cases = {
        {"--frames", huge.c_str()},    {"--seed", hugeWord.c_str()},
        {"--level", huge.c_str()},     {"--size", huge.c_str()},
        {"--safe-area", huge.c_str()}, {"--autoplay-fail", huge.c_str()},
        {hugeOption.c_str()},          {huge.c_str()},
        {inlineFrames.c_str()},        {inlineHelp.c_str()},
        {"--monkey", broken.c_str()},  {hugeOption.c_str(), hugeOption.c_str()}};
    for (const auto& args : cases) {
        SCOPED_TRACE(std::string(args.front()).substr(0, 20));
        std::string error;
        EXPECT_FALSE(parse(args, error));
        EXPECT_FALSE(error.empty());
        EXPECT_LT(error.size(), 400u) << error.substr(0, 400);
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
    }
}

TEST(CommandLine, AHeadlessStartWithNoEndIsPlayedByTheAutopilot) {
    struct Case {
        std::vector<const char*> args;
        bool autoplay;
        const char* fail;
    };
    // Autopilot is wanted when asked for, or when a headless start has nothing to end it: --frames
    // 60 turns it off, and adding --autoplay turns it on again. An empty command line asks for a
    // window, so it stays off.
    const Case cases[] = {
        {{"--headless"}, true, ""},
        {{"--headless", "--frames", "60"}, false, ""},
        {{}, false, ""},
        {{"--autoplay"}, true, ""},
        {{"--headless", "--frames", "60", "--autoplay"}, true, ""},
        {{"--autoplay-fail", "water"}, true, "water"},
        // A script or random input has an end of its own.
        {{"--headless", "--input", "run.txt"}, false, ""},
        {{"--headless", "--monkey", "3"}, false, ""},
    };
    for (const Case& c : cases) {
        std::string error;
        auto cl = parse(c.args, error);
        ASSERT_TRUE(cl) << error;
        EXPECT_EQ(cl->autoplayWanted(), c.autoplay) << c.args.size();
        EXPECT_EQ(cl->autoplayFail, c.fail);
        EXPECT_FALSE(cl->novice);
    }
    // The novice drives whichever autopilot run is asked for.
    for (const std::vector<const char*>& args : {std::vector<const char*>{"--autoplay", "--novice"},
                                                 {"--headless", "--novice"},
                                                 {"--novice", "--autoplay-fail", "water"}}) {
        // --headless --novice passes here because a headless start without an end is itself an
        // autopilot run.
        std::string error;
        auto cl = parse(args, error);
        ASSERT_TRUE(cl) << error;
        EXPECT_TRUE(cl->novice);
        EXPECT_TRUE(cl->autoplayWanted());
    }
}

TEST(CommandLine, ReadsTheReplayOptions) {
    std::string error;
    auto cl = parse({"--headless", "--input", "run.txt", "--state-hash", "--monkey", "12"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->input, "run.txt");
    EXPECT_TRUE(cl->stateHash);
    EXPECT_EQ(cl->monkey, 12u);
    EXPECT_FALSE(parse({}, error)->monkey) << "no random input unless asked";
}

TEST(CommandLine, RefusesAnEmptyAdsModeAndAnyOptionGivenTwice) {
    struct Case {
        std::vector<const char*> args;
        const char* message;
    };
    // A repeat is refused even with the same value and with other options in between, as in the
    // --level row. -h and --help count as one option, named by its long form.
    const std::vector<Case> cases = {
        {{"--ads", ""}, "--ads expects a mode"},
        {{"--seed", "1", "--seed", "2"}, "--seed is given twice"},
        {{"--level", "2", "--frames", "9", "--level", "2"}, "--level is given twice"},
        {{"--headless", "--headless"}, "--headless is given twice"},
        {{"-h", "--help"}, "--help is given twice"},
        {{"--input", "a.txt", "--input", "b.txt"}, "--input is given twice"},
        {{"--input", ""}, "--input expects an input script file"},
        {{"--monkey", "-1"}, "--monkey expects a seed"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.args, error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    EXPECT_NE(std::string(CommandLine::usage()).find("Each option may be given once"), std::string::npos);
}

TEST(HeadlessRun, StartsAndExitsCleanlyAfterItsFrames) {
    // The process id keeps test processes that run side by side out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("busride-smoke-" + std::to_string(::getpid()));
    std::string cmd =
        std::string(BUSRIDE_EXE) + " --headless --frames 30 --data-dir " + dir.string() + " 2>/dev/null";
    // system returns a wait status, which is 0 here only for a normal exit with code 0.
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::filesystem::remove_all(dir);
}

namespace {

struct GameRun {
    // Stays -1 when no pipe could be opened or the command didn't exit normally.
    int exitCode;
    std::string output;
    /// The settings file the run left behind.
    std::string save;
};

// Runs the game with `args` in a fresh data directory; its standard output is kept.
GameRun runGame(const std::string& args) {
    // Each call in this process uses the same folder and removes it at the end, so runs must
    // follow one another and never overlap.
    auto dir = std::filesystem::temp_directory_path() / ("busride-autoplay-" + std::to_string(::getpid()));
    std::string cmd = std::string(BUSRIDE_EXE) + " " + args + " --data-dir " + dir.string() + " 2>/dev/null";
    GameRun run{-1, "", ""};
    if (FILE* pipe = ::popen(cmd.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        // Reading to the end before closing keeps a run with much output from blocking on a full
        // pipe or being cut off.
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            run.output.append(buffer, n);
        const int status = ::pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Read before the folder is removed; a run that wrote no settings leaves the text empty.
    if (std::ifstream file(dir / "settings.txt"); file)
        run.save.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(dir);
    return run;
}

}  // namespace

TEST(HeadlessRun, AutoplayCompletesEveryLevel) {
    // The bus levels and the two truck levels, each from its first frame to its complete panel.
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        // No frame limit is given, so a run lasts until the autopilot reaches a result. Each level
        // gets a fresh folder, so none depends on a save left by an earlier one.
        const GameRun run = runGame("--headless --autoplay --level " + std::to_string(level));
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("level completed"), std::string::npos) << run.output;
    }
}

TEST(HeadlessRun, TheNoviceCompletesEveryLevel) {
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        const GameRun run = runGame("--headless --autoplay --novice --level " + std::to_string(level));
        // Exit code zero doesn't say which result was reached, since a run asked to fail also ends
        // with zero, so the printed line is checked too.
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("level completed"), std::string::npos) << run.output;
    }
}

TEST(HeadlessRun, AutoplayCompletesALevelAndExitsZeroWithItsGameTime) {
    const GameRun run = runGame("--headless --autoplay --level 2 --seed 3");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("stop 1 served"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("level completed"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("s of game time"), std::string::npos) << run.output;
}

TEST(HeadlessRun, AutoplayIntoTheWaterExitsZeroOnlyWhenTheLevelFailed) {
    // Zero means the requested outcome was reached, so a failed level counts as success for this
    // option.
    const GameRun run = runGame("--headless --autoplay-fail water --level 1");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("level failed in the water"), std::string::npos) << run.output;
}

TEST(HeadlessRun, AnAutoplayRunEndsOnlyOnceTheResultPanelPaidAndSaved) {
    // The save holds what a player would have: the count of the result panel paid in full.
    struct Case {
        const char* args;
        int minCash, maxCash;
    };
    // Completing must save exactly 700, so both bounds are equal; failing in the water may save
    // anything from 300 to 349.
    const Case cases[] = {{"--headless --autoplay --level 1", 200 + 500, 200 + 500},
                          {"--headless --autoplay-fail water --level 1", 200 + 100, 200 + 149}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const GameRun run = runGame(c.args);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const size_t at = run.save.find("TotalCash=");
        ASSERT_NE(at, std::string::npos) << run.save;
        // 10 is the length of "TotalCash=", so the number is read from just after the equals sign,
        // and atoi stops at the first character that isn't a digit.
        const int saved = std::atoi(run.save.c_str() + at + 10);
        EXPECT_GE(saved, c.minCash) << run.save;
        EXPECT_LE(saved, c.maxCash) << run.save;
    }
}

TEST(HeadlessRun, APlainHeadlessStartIsPlayedByTheAutopilot) {
    // As scripts/play.sh starts the game on a machine with no display: a fresh save plays level 1.
    const struct {
        const char* args;
        // The colon keeps "level 1:" from matching a line about level 10.
        const char* level;
    } cases[] = {{"--headless", "level 1:"}, {"--headless --level 9", "level 9:"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const GameRun run = runGame(c.args);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("plays the level by autopilot"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.level), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("level completed"), std::string::npos) << run.output;
    }
}

TEST(CommandLine, AShortNameIsItsLongOption) {
    struct Case {
        std::vector<const char*> args;
        const char* message;  // nullptr: accepted, with verbose or help set as the name says
    };
    const Case cases[] = {
        {{"-v"}, nullptr},
        {{"-h"}, nullptr},
        {{"-v", "--verbose"}, "--verbose is given twice"},
        {{"--verbose=yes"}, "--verbose takes no value"},
        {{"-x"}, "unknown option \"-x\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        std::string error;
        const auto cl = parse(c.args, error);
        if (!c.message) {
            ASSERT_TRUE(cl) << error;
            // Both fields are checked for both names, so -v must leave help off and -h must leave
            // verbose off.
            EXPECT_EQ(cl->verbose, std::string(c.args.front()) == "-v");
            EXPECT_EQ(cl->help, std::string(c.args.front()) == "-h");
        } else {
            EXPECT_FALSE(cl);
            EXPECT_NE(error.find(c.message), std::string::npos) << error;
        }
    }
}
