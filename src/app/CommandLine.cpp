#include "app/CommandLine.h"

#include <charconv>
#include <string_view>

namespace br {
namespace {

template <class T>
bool parseNumber(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

const char* CommandLine::usage() {
    return "usage: busride [options]\n"
           "  --headless        run with no window and no sound\n"
           "  --frames N        run N frames, then exit\n"
           "  --seed S          seed of the run's random numbers (default 1)\n"
           "  --data-dir DIR    keep saves in DIR instead of the user's data directory\n"
           "  --real-clock      headless: follow the wall clock instead of a fake one\n"
           "  --help            show this text\n";
}

std::optional<CommandLine> CommandLine::parse(int argc, const char* const* argv, std::string& error) {
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&](std::string_view& out) {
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
        } else if (arg == "--help" || arg == "-h") {
            cl.help = true;
        } else if (arg == "--real-clock") {
            cl.realClock = true;
        } else if (arg == "--frames") {
            if (!value(v)) return std::nullopt;
            if (!parseNumber(v, cl.frames) || cl.frames < 0) {
                error =
                    "--frames expects a whole number of frames, 0 or more, not \"" + std::string(v) + "\"";
                return std::nullopt;
            }
        } else if (arg == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!parseNumber(v, cl.seed)) {
                error = "--seed expects a whole number, 0 or more, not \"" + std::string(v) + "\"";
                return std::nullopt;
            }
        } else if (arg == "--data-dir") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "--data-dir expects a directory";
                return std::nullopt;
            }
            cl.dataDir = std::string(v);
        } else if (arg.starts_with("--")) {
            // Options of later layers: keep the flag and, if it has one, its value.
            cl.rest.emplace_back(arg);
            if (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--"))
                cl.rest.emplace_back(argv[++i]);
        } else {
            error = "unexpected argument \"" + std::string(arg) + "\"";
            return std::nullopt;
        }
    }
    return cl;
}

}  // namespace br
