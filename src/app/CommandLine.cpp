/*
 * Parses the arguments into a CommandLine and builds the usage text, both from one table of
 * options. For each argument, the parser splits off an inline value, finds the table entry,
 * refuses a repeat, settles where the value comes from and calls the entry's apply function to
 * check and store it. Rules that involve two options are tested after the last argument, so the
 * order of options does not matter. The first problem ends parsing with a message in the error
 * string and no result.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "content/ContentError.h"
#include "gameplay/LevelRules.h"

namespace br {
namespace {

// The names of the graphics qualities on the command line.
constexpr std::array<std::pair<std::string_view, GraphicsOptions::Quality>, 3> kGraphicsNames{{
    {"low", GraphicsOptions::Quality::Low},
    {"medium", GraphicsOptions::Quality::Medium},
    {"high", GraphicsOptions::Quality::High},
}};

// Longest refused value quoted back, in bytes: as long as a data file's error shows a field.
constexpr std::size_t kMaxShownValue = 160;

// A refused value is quoted back cut short and made printable, as the data files' errors are.
std::string shown(std::string_view value) {
    return printable(value, kMaxShownValue);
}

// The usage text spells the level range out.
static_assert(kFirstLevel == 1 && kLastLevel == 10, "update the --level line of the usage text");

// The whole text must be one number in range. "12x" is refused because parsing stops at the x, and
// so are "", " 5" and "+5"; an unsigned type also refuses "-1". A refused text can still have
// changed `out`: "12x" leaves 12 there.
template <class T>
bool parseNumber(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Numbers separated by `separator`, exactly as many as `out` holds.
template <size_t N>
bool parseList(std::string_view text, char separator, std::array<int, N>& out) {
    for (size_t k = 0; k < N; ++k) {
        // The last number takes all the remaining text, so surplus items make it fail. "1280x720"
        // gives "1280" and then "720"; "1x2x3" leaves "2x3" for the second number, which is
        // refused. A missing separator yields npos and is refused too.
        const size_t end = k + 1 < N ? text.find(separator) : text.size();
        // The npos test must come first, since the line below steps past the separator at `end`.
        // Numbers before a bad one have already been written to `out`.
        if (end == std::string_view::npos || !parseNumber(text.substr(0, end), out[k])) return false;
        text = k + 1 < N ? text.substr(end + 1) : std::string_view{};
    }
    return true;
}

// One option: its name, the name of its value in the usage text (none: a switch), what it does
// with the value, and its help. The table drives both the parser and the usage text.
struct Option {
    // Also the key by which the parser recognizes a repeated option, so it must be unique in the
    // table.
    std::string_view name;
    std::string_view shortName;  // "-h" for "--help"; empty: none
    const char* value;           // nullptr: takes no value
    // Stores the option in `cl`; on a bad value sets `error` and returns false.
    bool (*apply)(CommandLine& cl, std::string_view value, std::string& error);
    // Lines after the first are indented under it in the usage text.
    const char* help;
};

// Sets the flag `Member` of the command line (a switch).
template <bool CommandLine::*Member>
bool setFlag(CommandLine& cl, std::string_view, std::string&) {
    // The member is a template argument, not a captured value, so each instance is a plain
    // function that fits the table's function pointer.
    cl.*Member = true;
    return true;
}

// A path that may not be empty; `what` ends the sentence "--OPTION expects ...".
template <std::filesystem::path CommandLine::*Member>
bool setPath(CommandLine& cl, std::string_view v, std::string& error, const char* option, const char* what) {
    // An empty path can arrive as "--data-dir=" or as an empty quoted argument. Elsewhere an empty
    // path means the option was not given, so it may not be stored.
    if (v.empty()) {
        error = std::string(option) + " expects " + what;
        return false;
    }
    cl.*Member = std::string(v);
    return true;
}

// The order here is the order of the usage text. The lambdas capture nothing, as the function
// pointer in Option requires.
const Option kOptions[] = {
    {"--headless", "", nullptr, setFlag<&CommandLine::headless>, "run with no window and no sound"},
    {"--frames", "", "N",
     [](CommandLine& cl, std::string_view v, std::string& error) {
         // Parsed straight into the field. A refused value may leave it changed, which does no
         // harm because parse then returns no CommandLine at all.
         if (parseNumber(v, cl.frames) && cl.frames >= 0) return true;
         error = "--frames expects a whole number of frames, 0 or more, not \"" + shown(v) + "\"";
         return false;
     },
     "run N frames, then exit"},
    {"--seed", "", "S",
     [](CommandLine& cl, std::string_view v, std::string& error) {
         if (parseNumber(v, cl.seed)) return true;
         error = "--seed expects a whole number, 0 or more, not \"" + shown(v) + "\"";
         return false;
     },
     "seed of the run's random numbers (default 1)"},
    {"--data-dir", "", "DIR",
     [](CommandLine& cl, std::string_view v, std::string& error) {
         return setPath<&CommandLine::dataDir>(cl, v, error, "--data-dir", "a directory");
     },
     "keep saves in DIR instead of the user's data directory"},
    {"--real-clock", "", nullptr, setFlag<&CommandLine::realClock>,
     "headless: follow the wall clock instead of a fake one"},
    {"--level", "", "N",
     [](CommandLine& cl, std::string_view v, std::string& error) {
         int level = 0;
         // Parsed into a local first, so the field is set only once the level is known to be in
         // range.
         if (!parseNumber(v, level) || !isLevel(level)) {
             error = "--level expects a level from " + std::to_string(kFirstLevel) + " to " +
                     std::to_string(kLastLevel) + ", not \"" + shown(v) + "\"";
             return false;
         }
         cl.level = level;
         return true;
     },
     "play level N (1-10) at once, skipping the menus"},
    {"--bus", "", "B",
     [](CommandLine& cl, std::string_view v, std::string& error) {
         int bus = 0;
         // Only the lower bound can be tested here; appMain compares the number with the size of
         // the garage once the content is loaded.
         if (!parseNumber(v, bus) || bus < 0) {
             error = "--bus expects a bus number, 0 or more, not \"" + shown(v) + "\"";
             return false;
         }
         cl.bus = bus;
         return true;
     },
     "drive bus B (from 0) of the garage"},
    {"--ads", "", "MODE",
     [](CommandLine& cl, std::string_view v, std::string& error) {
         // Only an empty mode is refused here, because an empty `ads` field means the option was
         // not given. The mode itself is checked by parseAdsOption in appMain.
         if (v.empty()) {
             error = "--ads expects a mode (fill, nofill, flaky, never, fail:N or random:P), not \"\"";
             return false;
         }
         cl.ads = std::string(v);
         return true;
     },
     "how the simulated ad network answers: fill, nofill, flaky, never,\n"
     "fail:N or random:P, optionally @SECONDS of latency"},
    {"--screenshot", "", "FILE",
     [](CommandLine& cl, std::string_view v, std::string& error) {
         return setPath<&CommandLine::screenshot>(cl, v, error, "--screenshot", "a file name");
     },
     "save a PNG of the screen after the last frame"},
    {"--fullscreen", "", nullptr, setFlag<&CommandLine::fullscreen>, "start in fullscreen (F11 toggles)"},
    {"--drive", "", nullptr, setFlag<&CommandLine::drive>,
     "start at the wheel instead of walking to the bus"},
    {"--cruise", "", nullptr,
     [](CommandLine& cl, std::string_view, std::string&) {
         // Driving off by itself needs the start at the wheel, so this option switches on both and
         // --drive need not be given.
         cl.drive = cl.cruise = true;
         return true;
     },
     "start at the wheel and drive off by itself (screenshots, benchmarks)"},
    {"--bench", "", nullptr, setFlag<&CommandLine::bench>,
     "print frame times, frames per second, processor time per frame and peak memory at the\n"
     "end (each frame is 1/60 s of game time)"},
    {"--demo", "", nullptr, setFlag<&CommandLine::demo>,
     "show the renderer's demo street instead of the game"},
    {"--graphics", "", "Q",
     [](CommandLine& cl, std::string_view v, std::string& error) {
         for (const auto& [name, quality] : kGraphicsNames)
             if (v == name) {
                 cl.graphics = quality;
                 return true;
             }
         error = "--graphics expects low, medium or high, not \"" + shown(v) + "\"";
         return false;
     },
     "draw at graphics quality Q: low, medium or high (saved as the settings screen does)"},
    {"--gles", "", nullptr, setFlag<&CommandLine::gles>,
     "draw through OpenGL ES 3.0, as on a phone (taken by itself when\n"
     "OpenGL 3.3 core is not available)"},
    {"--autoplay", "", nullptr, setFlag<&CommandLine::autoplay>,
     "the autopilot plays the level (headless: exits 0 when it is completed)"},
    {"--novice", "", nullptr, setFlag<&CommandLine::novice>,
     "with --autoplay: drive as a novice with two thumbs on the buttons"},
    {"--autoplay-fail", "", "water",
     [](CommandLine& cl, std::string_view v, std::string& error) {
         if (v != "water") {
             error = "--autoplay-fail expects \"water\", not \"" + shown(v) + "\"";
             return false;
         }
         // Turns the autopilot on as well, so the option works without --autoplay.
         cl.autoplay = true;
         cl.autoplayFail = std::string(v);
         return true;
     },
     "the autopilot drives into the water, which must fail the level"},
    {"--input", "", "FILE",
     [](CommandLine& cl, std::string_view v, std::string& error) {
         return setPath<&CommandLine::input>(cl, v, error, "--input", "an input script file");
     },
     "play the timed input script FILE (see the README: reproducing a run)"},
    {"--state-hash", "", nullptr, setFlag<&CommandLine::stateHash>,
     "print a hash of the world state after the last frame"},
    {"--monkey", "", "SEED",
     [](CommandLine& cl, std::string_view v, std::string& error) {
         uint64_t seed = 0;
         if (!parseNumber(v, seed)) {
             error = "--monkey expects a seed, a whole number 0 or more, not \"" + shown(v) + "\"";
             return false;
         }
         cl.monkey = seed;
         return true;
     },
     "play random input from SEED; print object, call and memory counts\n"
     "at the first and last scene reload and fail if they grew"},
    {"--size", "", "WxH",
     [](CommandLine& cl, std::string_view v, std::string& error) {
         // The limits are tested only after both numbers have parsed. "1280x720" passes, while
         // "32x720" is refused for its width and "1280" for its missing height.
         if (!parseList(v, 'x', cl.windowSize) || cl.windowSize[0] < 64 || cl.windowSize[1] < 64 ||
             cl.windowSize[0] > 16384 || cl.windowSize[1] > 16384) {
             error = "--size expects WIDTHxHEIGHT in pixels, each 64 to 16384, not \"" + shown(v) + "\"";
             return false;
         }
         return true;
     },
     "window size in pixels (default 1280x720)"},
    {"--safe-area", "", "L,T,R,B",
     [](CommandLine& cl, std::string_view v, std::string& error) {
         std::array<int, 4> edges{};
         // Testing the smallest and largest edge covers all four: "0,44,0,20" has extremes 0 and
         // 44 and passes, while "10,-1,0,0" is refused for its smallest edge.
         if (!parseList(v, ',', edges) || *std::min_element(edges.begin(), edges.end()) < 0 ||
             *std::max_element(edges.begin(), edges.end()) > 4096) {
             error = "--safe-area expects LEFT,TOP,RIGHT,BOTTOM in pixels, each 0 to 4096, not \"" +
                     shown(v) + "\"";
             return false;
         }
         cl.safeArea = edges;
         return true;
     },
     "pixels at each edge kept clear of controls, as a notch would"},
    {"--verbose", "-v", nullptr, setFlag<&CommandLine::verbose>,
     "also show the game's debug lines (warnings and errors always show)"},
    {"--help", "-h", nullptr, setFlag<&CommandLine::help>, "show this text"},
};

// Names must match in full; there are no abbreviations. The test for an empty short name matters:
// without it, an empty argument would equal the missing short name of the first option and be
// taken for --headless.
const Option* findOption(std::string_view arg) {
    for (const Option& option : kOptions)
        if (arg == option.name || (!option.shortName.empty() && arg == option.shortName)) return &option;
    return nullptr;
}

// Column where the help text starts; an option with its value longer than that gets a line of its own.
constexpr std::size_t kHelpColumn = 20;

std::string makeUsage() {
    std::string text = "usage: busride [options]\n";
    for (const Option& option : kOptions) {
        std::string head = "  " + std::string(option.name);
        if (option.value) head += std::string(" ") + option.value;
        text += head;
        // The extra 1 keeps at least one space before the help. "  --frames N" is 12 characters
        // and gets 8 spaces; "  --autoplay-fail water" is 23, so its help starts on the next line
        // at the same column.
        if (head.size() + 1 > kHelpColumn)
            text += "\n" + std::string(kHelpColumn, ' ');
        else
            text += std::string(kHelpColumn - head.size(), ' ');
        for (const char* c = option.help; *c; ++c) {
            text += *c;
            // Each line break inside a help text is followed by the indent, so the table's texts
            // carry no spaces of their own.
            if (*c == '\n') text += std::string(kHelpColumn, ' ');
        }
        text += '\n';
    }
    text += "Each option may be given once; its value may also follow an =, as in --level=3.\n";
    return text;
}

}  // namespace

const char* CommandLine::usage() {
    // Built on the first call and kept until the program ends, so the returned pointer stays valid
    // for callers.
    static const std::string text = makeUsage();
    return text.c_str();
}

// On failure `error` holds the message and the result is empty. --help is stored like any other
// switch and does not end parsing, so a bad option after it is still reported as an error.
std::optional<CommandLine> CommandLine::parse(int argc, const char* const* argv, std::string& error) {
    CommandLine cl;
    std::set<std::string_view> seen;
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // "--level=3" is "--level 3".
        std::optional<std::string_view> inlineValue;
        // The first = splits the argument, so "--data-dir=a=b" gives the value "a=b". Only names
        // with two dashes are split: "-v=1" is looked up whole and found unknown.
        if (const size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        const Option* option = findOption(arg);
        if (!option) {
            error =
                (arg.starts_with("-") ? "unknown option \"" : "unexpected argument \"") + shown(arg) + "\"";
            return std::nullopt;
        }
        // A second value would silently win over the first: say so instead.
        if (!seen.insert(option->name).second) {
            error = std::string(option->name) + " is given twice; give each option once";
            return std::nullopt;
        }
        std::string_view value;
        if (option->value) {
            if (inlineValue) {
                // May be empty, as in "--level="; the option's own check then decides.
                value = *inlineValue;
            } else if (i + 1 < argc) {
                // The next argument is taken as the value whatever it looks like, and the loop
                // then skips it. "--frames -1" therefore reaches the check for --frames, and
                // "--frames --seed" is refused there because "--seed" is not a number.
                value = argv[++i];
            } else {
                error = std::string(option->name) + " needs a value";
                return std::nullopt;
            }
        } else if (inlineValue) {
            // A switch refuses any inline value, even an empty one, so "--headless=0" is an error
            // and cannot be mistaken for turning the switch off.
            error = std::string(option->name) + " takes no value, not \"" + shown(*inlineValue) + "\"";
            return std::nullopt;
        }
        // For a switch the value passed here is empty, and setFlag ignores it.
        if (!option->apply(cl, value, error)) return std::nullopt;
    }
    // Tested after the loop so that --novice may come before the option that turns the autopilot
    // on.
    if (cl.novice && !cl.autoplayWanted()) {
        error = "--novice says how the autopilot drives; give it with --autoplay or --autoplay-fail";
        return std::nullopt;
    }
    // Both options are valid alone; only the pair is refused, before any content is loaded.
    if (cl.headless && !cl.screenshot.empty()) {
        error =
            "--screenshot needs the renderer; leave out --headless (with no display, set "
            "SDL_VIDEODRIVER=offscreen)";
        return std::nullopt;
    }
    return cl;
}

}  // namespace br
