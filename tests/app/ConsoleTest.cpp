#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

// Everything the game writes to stdout and stderr in a headless run with `args`, in a fresh data
// directory.
std::string consoleOf(const std::string& args) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("busride-console-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string cmd = std::string(BUSRIDE_EXE) + " " + args + " --data-dir " + dir.string() + " 2>&1";
    std::string output;
    if (FILE* pipe = ::popen(cmd.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, n);
        ::pclose(pipe);
    }
    std::filesystem::remove_all(dir);
    return output;
}

// The rules' and the ad network's own diagnostic lines seen in `output`.
std::string debugLinesIn(const std::string& output) {
    std::string found;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("debug: ")) line = line.substr(7);
        const bool debug = line == "0" || line == "0.9" || line == "loop bahr" || line == "loop ander" ||
                           line.starts_with("Closed rewarded from:") ||
                           line.find("app open chala") != std::string::npos;
        if (debug) found += line + "\n";
    }
    return found;
}

}  // namespace

TEST(Console, APlainRunPrintsNoneOfTheRulesDebugLines) {
    // Random taps through the splash, the menus, the garage's reward videos and the levels: the
    // banner loop, the loading progress and the closed videos each write a debug line.
    const std::string run = "--headless --frames 8000 --monkey 3";
    const std::string verbose = debugLinesIn(consoleOf(run + " --verbose"));
    ASSERT_NE(verbose.find("loop bahr"), std::string::npos) << "the run reaches the menus";
    ASSERT_NE(verbose.find("Closed rewarded from:"), std::string::npos) << "the run watches a video";
    EXPECT_EQ(debugLinesIn(consoleOf(run)), "");
}
