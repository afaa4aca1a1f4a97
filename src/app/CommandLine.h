#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/RenderSettings.h"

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
    /// Level and bus to jump straight into (written to the save, then the gameplay scene opens).
    std::optional<int> level;
    std::optional<int> bus;
    /// How the simulated ad network answers ("fill", "nofill", "flaky", "fail:N", ...); empty: default.
    std::string ads;
    /// Write a PNG of the screen after the last frame (needs a window or offscreen rendering).
    std::filesystem::path screenshot;
    bool fullscreen = false;
    /// Start at the wheel instead of walking to the bus; `cruise` also holds the race button.
    bool drive = false;
    bool cruise = false;
    /// Print frame-time percentiles, frames per second and peak memory at the end.
    bool bench = false;
    /// Open the built-in demo street instead of the game (a check of the renderer).
    bool demo = false;
    /// Show the debug-level log lines too.
    bool verbose = false;
    /// Window width and height, pixels.
    std::array<int, 2> windowSize{1280, 720};
    /// Pixels kept clear of controls at the left, top, right and bottom edges.
    std::array<int, 4> safeArea{0, 0, 0, 0};
    /// Draw through an OpenGL ES 3.0 context instead of desktop OpenGL 3.3 core.
    bool gles = false;
    /// Graphics quality to draw at (written to the save as the settings screen would); none:
    /// the player's own choice.
    std::optional<GraphicsOptions::Quality> graphics;
    /// A timed input script to play through the on-screen controls and keys.
    std::filesystem::path input;
    /// Print a hash of the world state after the last frame.
    bool stateHash = false;
    /// Seed of random input to play (a soak run); none: no random input.
    std::optional<uint64_t> monkey;
    /// Let the autopilot play the level; `autoplayFail` names a way to lose instead ("water").
    bool autoplay = false;
    std::string autoplayFail;
    /// The autopilot drives as a novice: late reactions, a thumb's pace on the buttons.
    bool novice = false;

    /// The autopilot plays: asked for, or a headless start with nothing else to end it (no frame
    /// count, no input script, no random input).
    bool autoplayWanted() const { return autoplay || (headless && frames < 0 && input.empty() && !monkey); }

    /// Parses argv; on a bad option returns nothing and sets `error` to a sentence saying why.
    static std::optional<CommandLine> parse(int argc, const char* const* argv, std::string& error);
    static const char* usage();
};

}  // namespace br
