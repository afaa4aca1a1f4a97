#pragma once

#include <cstddef>
#include <string>
#include <string_view>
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

    /// "file: field: message" (or "file: message" when the field is empty), one line, with every
    /// control character escaped.
    std::string text() const;

    friend bool operator==(const ContentError&, const ContentError&) = default;
};

/// Every error on its own line, in order.
std::string joinErrors(const std::vector<ContentError>& errors);

/// `text` made safe to print: control characters (NUL, escape, line breaks...) become "\u00XX", bytes
/// that are not UTF-8 become "\xNN", and text longer than `maxBytes` is cut at a character boundary
/// and ends in "...". Text from a data file passes through this before it reaches a log or terminal.
std::string printable(std::string_view text, std::size_t maxBytes = std::string::npos);

}  // namespace br
