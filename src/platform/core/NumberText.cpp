/*
 * Parses a double with strtod while keeping to the from_chars contract. The start is checked by
 * hand, the range is copied because strtod needs a terminating zero, and the end it reports is
 * mapped back onto the caller's pointers.
 */
#include "platform/core/NumberText.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace br::detail {

std::from_chars_result parseDouble(const char* first, const char* last, double& out) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    const auto startsNumber = [&](const char* at) {
        if (at == last) return false;
        const unsigned char c = static_cast<unsigned char>(*at);
        return std::isdigit(c) ||
               (c == '.' && at + 1 != last && std::isdigit(static_cast<unsigned char>(at[1]))) ||
               std::tolower(c) == 'i' || std::tolower(c) == 'n';
    };
    // strtod would skip leading spaces and accept a '+', so both are rejected beforehand.
    if (!startsNumber(p)) return {first, std::errc::invalid_argument};
    // strtod reads a hex prefix that from_chars does not: stop at the leading zero as it does.
    std::string text(first, last);
    const std::size_t zero = static_cast<std::size_t>(p - first);
    if (zero + 1 < text.size() && text[zero] == '0' && (text[zero + 1] == 'x' || text[zero + 1] == 'X'))
        text.resize(zero + 1);
    // strtod does not clear errno on success, so an old ERANGE would look like a new one.
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    out = value;
    return {stop, std::errc()};
}

}  // namespace br::detail
