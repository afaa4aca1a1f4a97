#pragma once

#include <string>
#include <vector>

namespace br {

/// One problem found in a content file: which file, which field, and what was wrong.
struct ContentError {
    /// The file as it was named to the loader, for example ".../assets/levels/level03.json".
    std::string file;
    /// JSON path of the offending field, for example "stops[2].dwell"; empty for the whole file.
    std::string field;
    /// What was expected and what was found, for example "expected a number of seconds > 0, got \"abc\"".
    std::string message;

    /// "file: field: message" (or "file: message" when the field is empty), one line.
    std::string text() const;

    friend bool operator==(const ContentError&, const ContentError&) = default;
};

/// Every error on its own line, in order.
std::string joinErrors(const std::vector<ContentError>& errors);

}  // namespace br
