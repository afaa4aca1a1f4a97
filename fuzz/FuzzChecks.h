#pragma once

// Checks that run one outside input through a parser and test what must hold for every input.
// The libFuzzer targets (fuzz/) and the regression test of found inputs (tests/fuzz/) share them,
// so an input kept from a fuzzing run is checked the same way by every later test run.

#include <optional>
#include <string>
#include <string_view>

namespace br::fuzz {

/// What an input broke, as a sentence; nothing when every check held. A crash, a hang or a
/// sanitizer report is a finding too, but those stop the program on their own.
using Finding = std::optional<std::string>;

/// A check over one input, and the name of its target (also the folder of its kept inputs).
struct Check {
    const char* name;
    Finding (*run)(std::string_view input);
};

/// Every check, one per parser of outside input.
inline constexpr int kCheckCount = 7;
extern const Check kChecks[kCheckCount];

/// The check named `name`, or null.
const Check* findCheck(std::string_view name);

/// settings.txt: a file that parses must write back to text that parses to the same values; any keys
/// (the input cut into length-prefixed keys) must survive a save and a load unchanged.
Finding checkSettingsFile(std::string_view input);
/// A level file: the loader answers with a level or with errors, never both, never neither; a level
/// it accepts has a road the geometry helpers measure to finite lengths.
Finding checkLevelFile(std::string_view input);
/// buses.json: the loader answers with a fleet or with errors.
Finding checkFleetFile(std::string_view input);
/// ads.json: the loader answers with a configuration or with errors.
Finding checkAdsFile(std::string_view input);
/// The command line, one argument per NUL-separated piece: a refusal says why; an accepted `--ads`
/// value goes on to the schedule parser as the game does.
Finding checkCommandLine(std::string_view input);
/// The `--ads` value: a refusal says why; an accepted schedule written back with describe() parses
/// to a schedule that describes itself the same way.
Finding checkAdsOption(std::string_view input);

/// An input script (`--input`): a refused script gives no events; the events of an accepted one,
/// written back line by line, parse to events that write the same lines.
Finding checkInputScript(std::string_view input);

}  // namespace br::fuzz
