/*
 * Turns content problems into one-line text fit for a log. printable walks its input one character
 * at a time, copies well-formed UTF-8 and escapes control characters and stray bytes.
 * ContentError::text runs its file, field and message through it before joining them, and
 * joinErrors strings those lines together. A newline in the joined text is therefore one that
 * joinErrors added itself, because a newline inside a part has already become an escape.
 */
#include "content/ContentError.h"

#include <algorithm>
#include <cstdio>

namespace br {

namespace {

constexpr std::string_view kCut = "...";

// Length of the UTF-8 sequence starting at text[i], or 0 when the bytes there are not one (stray
// continuation byte, overlong form, surrogate, cut-off sequence).
std::size_t utf8Length(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned int min = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    // The shift keeps just the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
    // 0x07 for four. For C3 A9 that leaves 3, and the loop then makes (3 << 6) | 0x29 = 0xE9.
    unsigned int code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // The minimum catches overlong forms that the lead byte lets through: E0 80 80 decodes to 0,
    // below 0x800.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    // C1 control characters can act as terminal commands too.
    if (code >= 0x80 && code <= 0x9F) return 0;
    return length;
}

std::string hexEscape(const char* format, unsigned int value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

std::string printable(std::string_view text, std::size_t maxBytes) {
    // The min keeps the subtraction from wrapping round when maxBytes is below the three bytes of
    // the mark.
    const std::size_t budget =
        maxBytes == std::string::npos ? maxBytes : maxBytes - std::min(maxBytes, kCut.size());
    std::string out;
    std::size_t fitting = 0;  // length of `out` that still leaves room for the cut mark
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        std::size_t used = 1;
        if (c < 0x20 || c == 0x7F) {
            out += hexEscape("\\u%04x", c);
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (const std::size_t length = utf8Length(text, i); length > 0) {
            out.append(text.substr(i, length));
            used = length;
        } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
            // utf8Length refuses this pair, so it arrives here and is shown by its code point
            // instead of as two byte escapes.
            out += hexEscape("\\u%04x", next);  // a C1 control character
            used = 2;
        } else {
            out += hexEscape("\\x%02x", c);
        }
        i += used;
        // With maxBytes 10 and twelve plain letters, fitting stops at 7; the eleventh letter
        // passes the limit, the text shrinks back to 7 and the mark brings it to 10. Since fitting
        // moves after a whole character or escape, neither is cut in half.
        if (out.size() <= budget) fitting = out.size();
        if (maxBytes != std::string::npos && out.size() > maxBytes) {
            out.resize(fitting);
            out += kCut;
            return out;
        }
    }
    return out;
}

std::string ContentError::text() const {
    std::string line = printable(file);
    if (!field.empty()) line += ": " + printable(field);
    line += ": " + printable(message);
    return line;
}

std::string joinErrors(const std::vector<ContentError>& errors) {
    std::string all;
    for (const ContentError& error : errors) {
        if (!all.empty()) all += '\n';
        all += error.text();
    }
    return all;
}

}  // namespace br
