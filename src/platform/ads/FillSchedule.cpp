/*
 * Parses the --ads option into a FillSchedule, decides from it how each load request is answered,
 * and writes it back as option text. Parsing cuts the latency off first, then splits the mode from
 * its argument, and builds the error message from the untouched input. decide() keeps no count of
 * its own: the caller supplies the attempt number and the random source.
 */
#include "platform/ads/FillSchedule.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/core/NumberText.h"
#include "platform/core/Random.h"

namespace br {
namespace {

std::optional<double> parseNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    double value = 0;
    auto [end, ec] = fromChars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "1.5x" is refused, and so are infinities and NaN, which
    // would otherwise slip through range checks: every comparison with NaN is false.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int> parseCount(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int value = 0;
    auto [end, ec] = fromChars(text.data(), text.data() + text.size(), value);
    // "3.5" parses as 3 but stops at the point, so it is refused instead of being cut to a whole
    // number.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A refused value as a message quotes it: bytes outside printable ASCII as \xHH, cut at 160 bytes.
std::string shown(std::string_view value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    constexpr std::size_t kMaxShown = 160;
    std::string out;
    for (char ch : value.substr(0, kMaxShown)) {
        const auto c = static_cast<unsigned char>(ch);
        // The backslash is escaped too, so a \x in the output always marks an escaped byte; a tab
        // becomes \x09.
        if (c >= 0x20 && c <= 0x7E && c != '\\') {
            out += ch;
        } else {
            out += "\\x";
            out += kDigits[c >> 4];
            out += kDigits[c & 0xF];
        }
    }
    // The limit counts input bytes, each of which may take four characters, so the quoted text can
    // be longer than 160.
    if (value.size() > kMaxShown) out += "...";
    return out;
}

std::string formatNumber(double value) {
    char buffer[32];
    // %g keeps at most six significant digits and drops trailing zeros: 0.25 stays "0.25" and 600
    // prints without a decimal point.
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

}  // namespace

FillSchedule::Outcome FillSchedule::decide(int attempt, Random& random) const {
    switch (mode) {
        case Mode::Fill:
            return Outcome::Fill;
        case Mode::NoFill:
            return Outcome::Fail;
        case Mode::FailThenFill:
            // Attempts count from 0, so a failCount of 3 fails attempts 0, 1 and 2 and fills from
            // attempt 3 on.
            return attempt < failCount ? Outcome::Fail : Outcome::Fill;
        case Mode::Random:
            // Only this mode draws a number; the others leave the random sequence untouched.
            return random.value() < fillChance ? Outcome::Fill : Outcome::Fail;
        case Mode::Never:
            return Outcome::NoAnswer;
    }
    // Reached only when mode holds a value outside its enumerators.
    return Outcome::Fail;
}

std::string FillSchedule::describe() const {
    std::string text;
    switch (mode) {
        case Mode::Fill:
            text = "fill";
            break;
        case Mode::NoFill:
            text = "nofill";
            break;
        case Mode::FailThenFill:
            text = "fail:" + std::to_string(failCount);
            break;
        case Mode::Random:
            text = "random:" + formatNumber(fillChance);
            break;
        case Mode::Never:
            // Returns without the latency, since there is no answer to delay.
            return "never";
    }
    return text + "@" + formatNumber(latencySeconds);
}

std::optional<FillSchedule> parseAdsOption(std::string_view value, std::string& error) {
    // value is shortened below, so the full text is kept here for the error message.
    const std::string_view whole = value;
    auto fail = [&](const std::string& why) -> std::optional<FillSchedule> {
        error = "--ads \"" + shown(whole) + "\": " + why;
        return std::nullopt;
    };

    FillSchedule schedule;
    if (const size_t at = value.find('@'); at != std::string_view::npos) {
        const auto latency = parseNumber(value.substr(at + 1));
        if (!latency || *latency < 0 || *latency > kMaxAdLatencySeconds)
            return fail("the latency after '@' must be a number of seconds from 0 to " +
                        formatNumber(kMaxAdLatencySeconds));
        schedule.latencySeconds = *latency;
        value = value.substr(0, at);
    }

    std::string_view mode = value;
    std::string_view argument;
    // Tells "fill:" from "fill": both have an empty argument, but the first is refused. A bare
    // "fail" or "random" gets past the check below and is refused when its empty argument doesn't
    // parse.
    bool hasArgument = false;
    if (const size_t colon = value.find(':'); colon != std::string_view::npos) {
        mode = value.substr(0, colon);
        argument = value.substr(colon + 1);
        hasArgument = true;
    }

    const bool takesArgument = mode == "fail" || mode == "random";
    if (hasArgument && !takesArgument) return fail("\"" + shown(mode) + "\" takes no ':' argument");

    if (mode == "fill") {
        schedule.mode = FillSchedule::Mode::Fill;
    } else if (mode == "nofill") {
        schedule.mode = FillSchedule::Mode::NoFill;
    } else if (mode == "flaky") {
        schedule.mode = FillSchedule::Mode::Random;
        schedule.fillChance = 0.5;
    } else if (mode == "never") {
        schedule.mode = FillSchedule::Mode::Never;
    } else if (mode == "fail") {
        const auto count = parseCount(argument);
        if (!count || *count < 0 || *count > kMaxScheduledFailures)
            return fail("\"fail:N\" needs a whole number of failures from 0 to " +
                        std::to_string(kMaxScheduledFailures));
        schedule.mode = FillSchedule::Mode::FailThenFill;
        schedule.failCount = *count;
    } else if (mode == "random") {
        const auto chance = parseNumber(argument);
        if (!chance || *chance < 0 || *chance > 1)
            return fail("\"random:P\" needs a fill chance P from 0 to 1");
        schedule.mode = FillSchedule::Mode::Random;
        schedule.fillChance = *chance;
    } else {
        return fail(
            "expected fill, nofill, flaky, never, fail:N or random:P, optionally followed by @SECONDS");
    }
    return schedule;
}

}  // namespace br
