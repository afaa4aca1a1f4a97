#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace br {

/// What the player or a test asked for on the command line.
struct CommandLine {
    bool headless = false;
    bool help = false;
    /// Frames to run before exiting; -1 runs until quit.
    int64_t frames = -1;
    uint64_t seed = 1;
    /// Where saves live; empty means the default data directory.
    std::filesystem::path dataDir;
    /// Headless runs use a fake clock unless asked for the real one.
    bool realClock = false;
    /// Extra options a later layer understands (kept in order, e.g. "--level" "3").
    std::vector<std::string> rest;

    /// Parses argv; on a bad option returns nothing and sets `error` to a sentence saying why.
    static std::optional<CommandLine> parse(int argc, const char* const* argv, std::string& error);
    static const char* usage();
};

}  // namespace br
