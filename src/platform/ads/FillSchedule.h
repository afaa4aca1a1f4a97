#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace br {

class Random;

/// How an ad unit answers its load requests: the simulated ad network's behaviour, chosen by
/// tests and by the command line's `--ads` option.
struct FillSchedule {
    enum class Mode {
        /// Every load fills.
        Fill,
        /// Every load fails with a no-fill error.
        NoFill,
        /// The first `failCount` loads of the unit fail, later ones fill.
        FailThenFill,
        /// Each load fills with probability `fillChance`, drawn from the run's seed.
        Random,
        /// Loads never answer (a dead network).
        Never,
    };

    /// What one load request gets.
    enum class Outcome { Fill, Fail, NoAnswer };

    Mode mode = Mode::Fill;
    /// Real seconds from the load request to its answer.
    double latencySeconds = 0.5;
    /// Failed loads before the first fill (FailThenFill).
    int failCount = 0;
    /// Chance of a fill, 0..1 (Random).
    double fillChance = 0.5;

    static FillSchedule fill(double latencySeconds = 0.5) { return {Mode::Fill, latencySeconds}; }
    static FillSchedule noFill(double latencySeconds = 0.5) { return {Mode::NoFill, latencySeconds}; }
    static FillSchedule failThenFill(int failures, double latencySeconds = 0.5) {
        return {Mode::FailThenFill, latencySeconds, failures};
    }
    static FillSchedule random(double chance, double latencySeconds = 0.5) {
        return {Mode::Random, latencySeconds, 0, chance};
    }
    static FillSchedule never() { return {Mode::Never, 0}; }

    /// The answer to the unit's load number `attempt` (0 for its first load).
    Outcome decide(int attempt, Random& random) const;
    /// The schedule written as the `--ads` option value that gives it back.
    std::string describe() const;
};

/// Longest latency the option accepts, in real seconds.
inline constexpr double kMaxAdLatencySeconds = 600;
/// Most failures the `fail:N` form accepts.
inline constexpr int kMaxScheduledFailures = 1000;

/// Parses the value of the `--ads` option:
///     fill | nofill | flaky | never | fail:N | random:P      optionally followed by @SECONDS
/// "flaky" is random:0.5; "@SECONDS" sets the real-time latency of every answer (default 0.5).
/// Examples: "fill", "nofill@0.1", "fail:3", "random:0.25@1.5". On a bad value returns nothing and
/// sets `error` to a sentence saying what was expected.
std::optional<FillSchedule> parseAdsOption(std::string_view value, std::string& error);

}  // namespace br
