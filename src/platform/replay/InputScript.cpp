/*
 * Turns timed lines of text into input events and events back into text, both from one verb table.
 * Loading reads a regular file into memory under a size cap and hands it to the parser, which cuts
 * each line into words, checks the time, finds the verb and lets the verb's argument shape decide
 * how the rest is read. Refused lines become messages and the parse goes on, but a single message
 * empties the event list, so a caller gets the full script or no events. No state is kept between
 * calls.
 */
#include "platform/replay/InputScript.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/core/InputState.h"
#include "platform/core/NumberText.h"

namespace br {

namespace {

/// Longest script read, bytes: hours of input at a line a frame fit well inside it.
constexpr size_t kMaxScriptBytes = 16u << 20;
/// Errors reported one by one; past these only their number is.
constexpr size_t kMaxErrors = 20;
/// Longest control or key name, characters.
constexpr size_t kMaxNameLength = 64;
/// Latest time a line may have, seconds (a day).
constexpr double kMaxTime = 86400;
/// Raw pointer ids: 0 is the mouse, the rest fingers.
constexpr int kMaxPointerId = 99;

// Argument shapes shared by the verbs. A new shape needs a case in both usageOf and readArgs,
// while formatInputEvent switches on the action instead.
enum class Args { None, Name, XY, NameValue, NameXY, Key, PointerXY };

struct Verb {
    std::string_view word;
    InputAction action;
    Args args;
};

// The one list of verbs: the parser, the formatter and the error text all read it.
constexpr std::array kVerbs{
    Verb{"press", InputAction::Press, Args::Name},
    Verb{"release", InputAction::Release, Args::Name},
    Verb{"tap", InputAction::Tap, Args::Name},
    Verb{"stick", InputAction::Stick, Args::XY},
    Verb{"turn", InputAction::Turn, Args::NameValue},
    Verb{"drag", InputAction::Drag, Args::NameXY},
    Verb{"key", InputAction::Key, Args::Key},
    Verb{"keydown", InputAction::KeyDown, Args::Key},
    Verb{"keyup", InputAction::KeyUp, Args::Key},
    Verb{"down", InputAction::PointerDown, Args::PointerXY},
    Verb{"move", InputAction::PointerMove, Args::PointerXY},
    Verb{"up", InputAction::PointerUp, Args::PointerXY},
    Verb{"background", InputAction::Background, Args::None},
    Verb{"foreground", InputAction::Foreground, Args::None},
    Verb{"reload", InputAction::Reload, Args::None},
    Verb{"closead", InputAction::CloseAd, Args::None},
};

struct NamedKey {
    std::string_view name;
    int code;
};

// Names longer than one character only: inputKeyCode settles single characters before it looks
// here, so a one-letter entry would never be reached.
constexpr std::array kNamedKeys{
    NamedKey{"Space", Keys::Space},
    NamedKey{"Escape", Keys::Escape},
    NamedKey{"Left", Keys::Left},
    NamedKey{"Right", Keys::Right},
    NamedKey{"Up", Keys::Up},
    NamedKey{"Down", Keys::Down},
    NamedKey{"LeftControl", Keys::LeftControl},
    NamedKey{"RightControl", Keys::RightControl},
};

// Folds ASCII letters only, so the result does not depend on the locale. The sizes are compared
// first because std::equal is given no end for `b` and would otherwise run past it.
bool sameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

// A word as it may be shown in a message: control characters escaped, long words cut.
std::string shown(std::string_view word) {
    std::string out;
    for (char c : word.substr(0, 40)) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up are escaped one by one, so a two-byte UTF-8 letter such as C3 A9
        // shows as \xC3\xA9. The unsigned copy matters here: where char is signed, those bytes
        // would be negative and fail the comparison.
        if (u < 0x20 || u == 0x7f || u >= 0x80) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        } else {
            out += c;
        }
    }
    if (word.size() > 40) out += "...";
    return out;
}

// The words are views into `line`, valid only as long as the script text is. Runs of blanks give
// no empty words: "2.5  tap\tGO" yields three.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

template <class T>
bool number(std::string_view text, T& out) {
    // The whole word has to be the number: for "12abc" the conversion stops short of the word's
    // end, and the word is refused.
    if (text.empty() || text.front() == '+') return false;
    auto [end, ec] = fromChars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    // A NaN would slip through the parser's time test, since both `< 0` and `> kMaxTime` are false
    // for it, so it has to be stopped here.
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
    return true;
}

// The result points into the constant table, so it stays valid for good; null means no such verb.
const Verb* findVerb(std::string_view word) {
    for (const Verb& v : kVerbs)
        if (sameWord(v.word, word)) return &v;
    return nullptr;
}

std::string verbList() {
    std::string out;
    for (const Verb& v : kVerbs)
        out += (out.empty() ? "" : ", ") + std::string(v.word);
    return out;
}

// The limits in these texts are written by hand. A range changed in readArgs, or a new
// kMaxPointerId, has to be changed here too.
std::string usageOf(const Verb& v) {
    switch (v.args) {
        case Args::None:
            return std::string(v.word);
        case Args::Name:
            return std::string(v.word) + " CONTROL";
        case Args::XY:
            return std::string(v.word) + " X Y (each -1 to 1)";
        case Args::NameValue:
            return std::string(v.word) + " CONTROL DEGREES (-360 to 360)";
        case Args::NameXY:
            return std::string(v.word) + " CONTROL DX DY (screen units)";
        case Args::Key:
            return std::string(v.word) +
                   " KEY (a letter, a digit, Space, Escape, Left, Right, Up, Down, LeftControl or "
                   "RightControl)";
        case Args::PointerXY:
            return std::string(v.word) + " POINTER X Y (pointer 0 to 99, X and Y 0 to 1 of the screen)";
    }
    return std::string(v.word);
}

bool validName(std::string_view name) {
    if (name.size() > kMaxNameLength) return false;
    // Printable ASCII without the blank. An empty name would pass all_of, but splitWords never
    // makes an empty word.
    return std::all_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u < 0x7f;
    });
}

// Reads the arguments of one verb; returns what was expected, or empty when they are fine.
std::string readArgs(const Verb& verb, const std::vector<std::string_view>& args, InputEvent& e) {
    const std::string expected = "expected \"" + usageOf(verb) + "\"";
    auto count = [&](size_t n) { return args.size() == n; };
    // Both ends belong to the range, so a stick at exactly -1 or 1 is accepted.
    auto in = [](float v, float lo, float hi) { return v >= lo && v <= hi; };
    switch (verb.args) {
        case Args::None:
            return count(0) ? "" : expected;
        case Args::Name:
            // The count is tested first in each case, so args[0] is touched only when it exists.
            if (!count(1) || !validName(args[0])) return expected;
            e.name = std::string(args[0]);
            return "";
        case Args::XY:
            // Values are written into the event while they are checked: for "stick 0.3 2" x
            // already holds 0.3 when y is refused. The caller must drop the event whenever a
            // message comes back.
            if (!count(2) || !number(args[0], e.x) || !number(args[1], e.y) || !in(e.x, -1, 1) ||
                !in(e.y, -1, 1))
                return expected;
            return "";
        case Args::NameValue:
            if (!count(2) || !validName(args[0]) || !number(args[1], e.x) || !in(e.x, -360, 360))
                return expected;
            e.name = std::string(args[0]);
            return "";
        case Args::NameXY:
            if (!count(3) || !validName(args[0]) || !number(args[1], e.x) || !number(args[2], e.y) ||
                !in(e.x, -10000, 10000) || !in(e.y, -10000, 10000))
                return expected;
            e.name = std::string(args[0]);
            return "";
        case Args::Key:
            // Only checks that the name is a key. The event keeps the name as it was written, so
            // its code has to be looked up again through inputKeyCode.
            if (!count(1) || inputKeyCode(args[0]) == 0) return expected;
            e.name = std::string(args[0]);
            return "";
        case Args::PointerXY:
            if (!count(3) || !number(args[0], e.pointer) || e.pointer < 0 || e.pointer > kMaxPointerId ||
                !number(args[1], e.x) || !number(args[2], e.y) || !in(e.x, 0, 1) || !in(e.y, 0, 1))
                return expected;
            return "";
    }
    return expected;
}

}  // namespace

std::string InputScriptResult::errorText() const {
    std::string out;
    for (const std::string& e : errors)
        out += e + "\n";
    return out;
}

// A letter gives its upper-case ASCII code whichever way it is written ('h' and 'H' both give 72),
// and a digit gives its own character code. 0 is kept free to mean "no key".
int inputKeyCode(std::string_view name) {
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
        return 0;
    }
    for (const NamedKey& k : kNamedKeys)
        if (sameWord(k.name, name)) return k.code;
    return 0;
}

InputScriptResult parseInputScript(std::string_view text, std::string_view fileName) {
    InputScriptResult result;
    size_t dropped = 0;
    // Past the limit lines are only counted: 25 bad lines give 20 messages and a closing one that
    // speaks of 5 more.
    auto refuse = [&](int line, const std::string& why) {
        if (result.errors.size() < kMaxErrors)
            result.errors.push_back(shown(fileName) + ":" + std::to_string(line) + ": " + why);
        else
            ++dropped;
    };
    if (text.size() > kMaxScriptBytes) {
        result.errors.push_back(shown(fileName) + ": expected a script of at most " +
                                std::to_string(kMaxScriptBytes >> 20) + " MB");
        return result;
    }
    // Time of the last accepted line. Refused lines do not move it, so a misspelt verb at 90 s
    // does not make a good line at 5 s fail as well.
    double lastTime = 0;
    int lineNo = 0;
    // The last line needs no newline: `end` then falls on the text's size. An empty text is one
    // blank line, which gives no events and no errors.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank and comment lines are skipped, so the numbers in messages match
        // those in an editor.
        ++lineNo;
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        // Lets files with CRLF line ends parse; the '\r' would otherwise stick to the last word.
        // On a line with a comment it has already gone with the comment.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::vector<std::string_view> words = splitWords(line);
        if (words.empty()) {
            if (end == text.size()) break;
            continue;
        }
        InputEvent e;
        e.line = lineNo;
        if (!number(words[0], e.time) || e.time < 0 || e.time > kMaxTime) {
            refuse(lineNo, "expected a time in seconds (0 to " + std::to_string(static_cast<int>(kMaxTime)) +
                               ") at the start of the line, not \"" + shown(words[0]) + "\"");
            continue;
        }
        // Equal times pass, and events are appended as they are read, so lines at the same time
        // keep their order.
        if (e.time < lastTime) {
            char earliest[32];
            std::snprintf(earliest, sizeof earliest, "%.3f", lastTime);
            refuse(lineNo, "expected a time of " + std::string(earliest) +
                               " s or later (lines go in time order), not " + shown(words[0]));
            continue;
        }
        if (words.size() < 2) {
            refuse(lineNo, "expected what to do after the time (one of " + verbList() + ")");
            continue;
        }
        const Verb* verb = findVerb(words[1]);
        if (!verb) {
            refuse(lineNo, "expected one of " + verbList() + ", not \"" + shown(words[1]) + "\"");
            continue;
        }
        e.action = verb->action;
        const std::vector<std::string_view> args(words.begin() + 2, words.end());
        if (std::string why = readArgs(*verb, args, e); !why.empty()) {
            refuse(lineNo, why);
            continue;
        }
        lastTime = e.time;
        result.events.push_back(std::move(e));
        if (end == text.size()) break;
    }
    if (dropped)
        result.errors.push_back("... and " + std::to_string(dropped) + " more errors in " + shown(fileName));
    // A script with a gap in it would play something other than what was written, for instance a
    // press without its release, so one error discards every event.
    if (!result.ok()) result.events.clear();
    return result;
}

InputScriptResult loadInputScript(const std::filesystem::path& file) {
    InputScriptResult result;
    // C stdio: the one file API every build of the engine has (WASI's libc++ has no streams).
    std::FILE* in = std::fopen(file.c_str(), "rb");
    struct stat info {};
    // The open handle is examined rather than the path, so the answer is about the very file that
    // will be read. The regular-file test matters because on some systems fopen succeeds on a
    // directory. A null `in` ends the condition before fstat is called.
    if (!in || ::fstat(::fileno(in), &info) != 0 || !S_ISREG(info.st_mode)) {
        if (in) std::fclose(in);
        result.errors.push_back(file.string() + ": expected an input script file, but there is none there");
        return result;
    }
    // Refuses an oversized file before any of it is read.
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxScriptBytes) {
        std::fclose(in);
        result.errors.push_back(file.string() + ": expected a script of at most " +
                                std::to_string(kMaxScriptBytes >> 20) + " MB");
        return result;
    }
    std::string text;
    char buffer[4096];
    size_t got = 0;
    // Stops once the text is over the cap, so a file that grows while it is read cannot fill
    // memory: the text ends at most one buffer beyond the cap.
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0 && text.size() <= kMaxScriptBytes)
        text.append(buffer, got);
    // fread returns 0 both at the end and on a failure; only ferror tells them apart, and it has
    // to be asked before the file is closed.
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) {
        result.errors.push_back(file.string() + ": could not be read");
        return result;
    }
    // Catches what the size test above could not see: a file that grew after it was examined.
    if (text.size() > kMaxScriptBytes) {
        result.errors.push_back(file.string() + ": expected a script of at most " +
                                std::to_string(kMaxScriptBytes >> 20) + " MB");
        return result;
    }
    return parseInputScript(text, file.string());
}

std::string formatInputEvent(const InputEvent& e) {
    std::string verb;
    // Each action stands in the table once, so the match is unique.
    for (const Verb& v : kVerbs)
        if (v.action == e.action) verb = v.word;
    char time[32];
    // Times are rounded to the millisecond: a turn of Wheel by -90 at 12.25 s becomes "12.250 turn
    // Wheel -90.0".
    std::snprintf(time, sizeof time, "%.3f", e.time);
    char xy[64];
    std::string line = std::string(time) + " " + verb;
    switch (e.action) {
        case InputAction::Press:
        case InputAction::Release:
        case InputAction::Tap:
        case InputAction::Key:
        case InputAction::KeyDown:
        case InputAction::KeyUp:
            return line + " " + e.name;
        case InputAction::Stick:
            std::snprintf(xy, sizeof xy, " %.3f %.3f", e.x, e.y);
            return line + xy;
        case InputAction::Turn:
            std::snprintf(xy, sizeof xy, " %.1f", e.x);
            return line + " " + e.name + xy;
        case InputAction::Drag:
            std::snprintf(xy, sizeof xy, " %.1f %.1f", e.x, e.y);
            return line + " " + e.name + xy;
        case InputAction::PointerDown:
        case InputAction::PointerMove:
        case InputAction::PointerUp:
            // Screen fractions get four decimals because a step of 0.001 would be almost 2 pixels
            // on a screen 1920 wide; 0.0001 is about a fifth of one.
            std::snprintf(xy, sizeof xy, " %d %.4f %.4f", e.pointer, e.x, e.y);
            return line + xy;
        case InputAction::Background:
        case InputAction::Foreground:
        case InputAction::Reload:
        case InputAction::CloseAd:
            return line;
    }
    return line;
}

}  // namespace br
