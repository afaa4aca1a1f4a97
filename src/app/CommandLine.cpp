#include "app/CommandLine.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <set>
#include <string>
#include <string_view>

#include "content/ContentError.h"
#include "gameplay/LevelRules.h"

namespace br {
namespace {

// Longest refused value quoted back, in bytes: as long as a data file's error shows a field.
constexpr std::size_t kMaxShownValue = 160;

// A refused value is quoted back cut short and made printable, as the data files' errors are.
std::string shown(std::string_view value) {
    return printable(value, kMaxShownValue);
}

// The usage text spells the level range out.
static_assert(kFirstLevel == 1 && kLastLevel == 10, "update the --level line of the usage text");

template <class T>
bool parseNumber(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Numbers separated by `separator`, exactly as many as `out` holds.
template <size_t N>
bool parseList(std::string_view text, char separator, std::array<int, N>& out) {
    for (size_t k = 0; k < N; ++k) {
        const size_t end = k + 1 < N ? text.find(separator) : text.size();
        if (end == std::string_view::npos || !parseNumber(text.substr(0, end), out[k])) return false;
        text = k + 1 < N ? text.substr(end + 1) : std::string_view{};
    }
    return true;
}

}  // namespace

const char* CommandLine::usage() {
    return "usage: busride [options]\n"
           "  --headless        run with no window and no sound\n"
           "  --frames N        run N frames, then exit\n"
           "  --seed S          seed of the run's random numbers (default 1)\n"
           "  --data-dir DIR    keep saves in DIR instead of the user's data directory\n"
           "  --real-clock      headless: follow the wall clock instead of a fake one\n"
           "  --level N         play level N (1-10) at once, skipping the menus\n"
           "  --bus B           drive bus B (from 0) of the garage\n"
           "  --ads MODE        how the simulated ad network answers: fill, nofill, flaky, never,\n"
           "                    fail:N or random:P, optionally @SECONDS of latency\n"
           "  --screenshot FILE save a PNG of the screen after the last frame\n"
           "  --fullscreen      start in fullscreen (F11 toggles)\n"
           "  --drive           start at the wheel instead of walking to the bus\n"
           "  --cruise          start at the wheel and drive off by itself (screenshots, benchmarks)\n"
           "  --bench           print frame times, frames per second and peak memory at the end\n"
           "  --demo            show the renderer's demo street instead of the game\n"
           "  --gles            draw through OpenGL ES 3.0, as on a phone (taken by itself when\n"
           "                    OpenGL 3.3 core is not available)\n"
           "  --autoplay        the autopilot plays the level (headless: exits 0 when it is completed)\n"
           "  --novice          with --autoplay: drive as a novice with two thumbs on the buttons\n"
           "  --autoplay-fail water\n"
           "                    the autopilot drives into the water, which must fail the level\n"
           "  --input FILE      play the timed input script FILE (see the README: reproducing a run)\n"
           "  --state-hash      print a hash of the world state after the last frame\n"
           "  --monkey SEED     play random input from SEED; print object, call and memory counts\n"
           "                    at the first and last scene reload and fail if they grew\n"
           "  --size WxH        window size in pixels (default 1280x720)\n"
           "  --safe-area L,T,R,B  pixels at each edge kept clear of controls, as a notch would\n"
           "  --verbose         also show the game's debug lines (warnings and errors always show)\n"
           "  --help            show this text\n"
           "Each option may be given once; its value may also follow an =, as in --level=3.\n";
}

std::optional<CommandLine> CommandLine::parse(int argc, const char* const* argv, std::string& error) {
    CommandLine cl;
    std::set<std::string_view> seen;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // "--level=3" is "--level 3".
        std::optional<std::string_view> inlineValue;
        if (const size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        bool valueTaken = false;
        if (arg == "-h") arg = "--help";
        if (arg == "-v") arg = "--verbose";
        // A second value would silently win over the first: say so instead.
        if (arg.starts_with("--") && !seen.insert(arg).second) {
            error = shown(arg) + " is given twice; give each option once";
            return std::nullopt;
        }
        auto value = [&](std::string_view& out) {
            valueTaken = true;
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--headless") {
            cl.headless = true;
        } else if (arg == "--help") {
            cl.help = true;
        } else if (arg == "--real-clock") {
            cl.realClock = true;
        } else if (arg == "--frames") {
            if (!value(v)) return std::nullopt;
            if (!parseNumber(v, cl.frames) || cl.frames < 0) {
                error = "--frames expects a whole number of frames, 0 or more, not \"" + shown(v) + "\"";
                return std::nullopt;
            }
        } else if (arg == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!parseNumber(v, cl.seed)) {
                error = "--seed expects a whole number, 0 or more, not \"" + shown(v) + "\"";
                return std::nullopt;
            }
        } else if (arg == "--data-dir") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "--data-dir expects a directory";
                return std::nullopt;
            }
            cl.dataDir = std::string(v);
        } else if (arg == "--level") {
            if (!value(v)) return std::nullopt;
            int level = 0;
            if (!parseNumber(v, level) || !isLevel(level)) {
                error = "--level expects a level from " + std::to_string(kFirstLevel) + " to " +
                        std::to_string(kLastLevel) + ", not \"" + shown(v) + "\"";
                return std::nullopt;
            }
            cl.level = level;
        } else if (arg == "--bus") {
            if (!value(v)) return std::nullopt;
            int bus = 0;
            if (!parseNumber(v, bus) || bus < 0) {
                error = "--bus expects a bus number, 0 or more, not \"" + shown(v) + "\"";
                return std::nullopt;
            }
            cl.bus = bus;
        } else if (arg == "--ads") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "--ads expects a mode (fill, nofill, flaky, never, fail:N or random:P), not \"\"";
                return std::nullopt;
            }
            cl.ads = std::string(v);
        } else if (arg == "--screenshot") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "--screenshot expects a file name";
                return std::nullopt;
            }
            cl.screenshot = std::string(v);
        } else if (arg == "--fullscreen") {
            cl.fullscreen = true;
        } else if (arg == "--drive") {
            cl.drive = true;
        } else if (arg == "--cruise") {
            cl.drive = cl.cruise = true;
        } else if (arg == "--bench") {
            cl.bench = true;
        } else if (arg == "--demo") {
            cl.demo = true;
        } else if (arg == "--verbose" || arg == "-v") {
            cl.verbose = true;
        } else if (arg == "--size") {
            if (!value(v)) return std::nullopt;
            if (!parseList(v, 'x', cl.windowSize) || cl.windowSize[0] < 64 || cl.windowSize[1] < 64 ||
                cl.windowSize[0] > 16384 || cl.windowSize[1] > 16384) {
                error = "--size expects WIDTHxHEIGHT in pixels, each 64 to 16384, not \"" + shown(v) + "\"";
                return std::nullopt;
            }
        } else if (arg == "--safe-area") {
            if (!value(v)) return std::nullopt;
            std::array<int, 4> edges{};
            if (!parseList(v, ',', edges) || *std::min_element(edges.begin(), edges.end()) < 0 ||
                *std::max_element(edges.begin(), edges.end()) > 4096) {
                error = "--safe-area expects LEFT,TOP,RIGHT,BOTTOM in pixels, each 0 to 4096, not \"" +
                        shown(v) + "\"";
                return std::nullopt;
            }
            cl.safeArea = edges;
        } else if (arg == "--gles") {
            cl.gles = true;
        } else if (arg == "--autoplay") {
            cl.autoplay = true;
        } else if (arg == "--novice") {
            cl.novice = true;
        } else if (arg == "--autoplay-fail") {
            if (!value(v)) return std::nullopt;
            if (v != "water") {
                error = "--autoplay-fail expects \"water\", not \"" + shown(v) + "\"";
                return std::nullopt;
            }
            cl.autoplay = true;
            cl.autoplayFail = std::string(v);
        } else if (arg == "--input") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "--input expects an input script file";
                return std::nullopt;
            }
            cl.input = std::string(v);
        } else if (arg == "--state-hash") {
            cl.stateHash = true;
        } else if (arg == "--monkey") {
            if (!value(v)) return std::nullopt;
            uint64_t seed = 0;
            if (!parseNumber(v, seed)) {
                error = "--monkey expects a seed, a whole number 0 or more, not \"" + shown(v) + "\"";
                return std::nullopt;
            }
            cl.monkey = seed;
        } else {
            error =
                (arg.starts_with("-") ? "unknown option \"" : "unexpected argument \"") + shown(arg) + "\"";
            return std::nullopt;
        }
        if (inlineValue && !valueTaken) {
            error = std::string(arg) + " takes no value, not \"" + shown(*inlineValue) + "\"";
            return std::nullopt;
        }
    }
    if (cl.novice && !cl.autoplayWanted()) {
        error = "--novice says how the autopilot drives; give it with --autoplay or --autoplay-fail";
        return std::nullopt;
    }
    if (cl.headless && !cl.screenshot.empty()) {
        error =
            "--screenshot needs the renderer; leave out --headless (with no display, set "
            "SDL_VIDEODRIVER=offscreen)";
        return std::nullopt;
    }
    return cl;
}

}  // namespace br
