/*
 * Runs one table of texts through two readers, br::detail::parseDouble and br::fromChars, and
 * holds both to the same error code, read length and value. The table carries the expectations and
 * expectCase compares one result with one row, so a new row tests both readers at once.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/core/NumberText.h"

namespace {

// What std::from_chars makes of each text in its general format: the value, how much it reads and
// whether it fails. The strtod-based reader of libraries without it must agree case by case.
struct Case {
    std::string_view text;
    std::errc ec;
    size_t read;
    double value;
};

const Case kCases[] = {
    {"1.5", std::errc(), 3, 1.5},
    {"-2e3", std::errc(), 4, -2000.0},
    {".5", std::errc(), 2, 0.5},
    {"5.", std::errc(), 2, 5.0},
    {"1x", std::errc(), 1, 1.0},
    {"1e", std::errc(), 1, 1.0},
    {"0x1p3", std::errc(), 1, 0.0},  // no hex prefix in the general format
    {"-0x10", std::errc(), 2, -0.0},
    {"inf", std::errc(), 3, INFINITY},
    {"-infinity", std::errc(), 9, -INFINITY},
    {"1e999", std::errc::result_out_of_range, 5, 0.0},
    {"+1", std::errc::invalid_argument, 0, 0.0},
    {" 1", std::errc::invalid_argument, 0, 0.0},
    {"", std::errc::invalid_argument, 0, 0.0},
    {"-", std::errc::invalid_argument, 0, 0.0},
    {".", std::errc::invalid_argument, 0, 0.0},
    {"e5", std::errc::invalid_argument, 0, 0.0},
    {"abc", std::errc::invalid_argument, 0, 0.0},
};

void expectCase(const Case& c, std::from_chars_result r, double value) {
    EXPECT_EQ(r.ec, c.ec) << '"' << c.text << '"';
    // Nothing was read from such a text, so there is neither a length nor a value to compare.
    if (c.ec == std::errc::invalid_argument) return;
    EXPECT_EQ(static_cast<size_t>(r.ptr - c.text.data()), c.read) << '"' << c.text << '"';
    // An out-of-range text such as "1e999" is still read to its end, 5 characters, but its value
    // is left unchecked.
    if (c.ec == std::errc()) {
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
        // -0.0 == 0.0 holds, so only the sign bit shows that "-0x10" read as "-0" kept its minus.
        EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << '"' << c.text << '"';
    }
}

TEST(NumberText, TheStrtodReaderReadsAsFromCharsDoes) {
    for (const Case& c : kCases) {
        double value = 0;
        const auto r = br::detail::parseDouble(c.text.data(), c.text.data() + c.text.size(), value);
        expectCase(c, r, value);
    }
}

TEST(NumberText, FromCharsReadsFloatsOnEveryLibrary) {
    for (const Case& c : kCases) {
        double value = 0;
        const auto r = br::fromChars(c.text.data(), c.text.data() + c.text.size(), value);
        expectCase(c, r, value);
    }
    // The table covers double only; 0.25 is exact in binary, so the float result can be compared
    // without a tolerance.
    float f = 0;
    const std::string_view text = "0.25";
    EXPECT_EQ(br::fromChars(text.data(), text.data() + text.size(), f).ec, std::errc());
    EXPECT_EQ(f, 0.25f);
}

}  // namespace
