/*
 * Tests the UI font code against a real typeface: decoding, line heights, widths, kerning,
 * wrapping, rendered pixels, the glyph store, and what happens when the font bytes are unusable.
 * Most tests share a fixture that loads the face afresh for each test, so no glyphs carry over
 * between them. Widths are mostly checked as relations between measure, wrap and render rather
 * than as fixed pixel counts, because layout depends on the three agreeing. The last two tests
 * feed unusable bytes to a Font and to a TextCache.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "backends/gl/ui/Font.h"
#include "backends/gl/ui/TextCache.h"
#include "platform/core/Log.h"

namespace br {
namespace {

// The face the desktop draws its UI with (scripts/setup.sh installs it).
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kObjective = "PICK PASSENGER THEN DROP THEM TO SPECIFIC DESTINATION AND COME BACK";

// A file that cannot be opened gives an empty string, not an error. The callers turn that into a
// failure that names the path.
std::string fontBytes() {
    std::ifstream in(kFontFile, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FontTest : public ::testing::Test {
  protected:
    // A fatal failure in SetUp keeps the test body from running, so the fixture's tests may use
    // the font without checking it.
    void SetUp() override { ASSERT_TRUE(font.load(fontBytes())) << kFontFile << " is needed"; }
    Font font;
};

// Splits on runs of whitespace, newlines included, so comparing the results ignores where lines
// broke and how many spaces there were.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// The separator goes before each line but the first; an empty one glues the pieces of a broken
// word back together.
std::string joined(const std::vector<std::string>& lines, const std::string& between) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i)
        out += (i ? between : "") + lines[i];
    return out;
}

// Each byte of a malformed sequence becomes its own U+FFFD and decoding resumes at the next byte,
// so a valid letter after it survives. A good pair combines its payload bits: C3 97 gives 3 * 64 +
// 23 = 215, which is 0xD7.
TEST(Utf8, DecodesTheGamesLettersAndReplacesEachBrokenByte) {
    constexpr char32_t r = 0xFFFD;
    struct Case {
        const char* text;
        std::u32string expected;
    };
    // Some literals are split in two because a hex escape swallows every hex digit after it: \x86
    // followed directly by A would be read as one number.
    const Case cases[] = {
        {"BUS 1", U"BUS 1"},
        {"2 \xC3\x97 3", {'2', ' ', 0xD7, ' ', '3'}},
        {"A \xE2\x86\x92 B", {'A', ' ', 0x2192, ' ', 'B'}},
        {"Caf\xC3\xA9\xE2\x80\xA6", {'C', 'a', 'f', 0xE9, 0x2026}},
        {"\xF0\x9F\x9A\x8C", {0x1F68C}},
        {"ok\xC3", {'o', 'k', r}},  // cut short at the end
        {"\xE2\x86"
         "A",
         {r, r, 'A'}},                       // cut short by a letter
        {"\xC0\xAF", {r, r}},                // overlong
        {"\xED\xA0\x80", {r, r, r}},         // a surrogate
        {"\xF4\x90\x80\x80", {r, r, r, r}},  // past U+10FFFF
        {"\xFF"
         "a\x80",
         {r, 'a', r}},  // bytes that start nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeUtf8(c.text), c.expected) << '"' << c.text << '"';
}

// Adding 2047 before dividing by 2048 rounds the height up. At 20 pixels, 20 * 2384 = 47680 units
// is 23.28 pixels, so a line takes 24.
TEST_F(FontTest, SizeIsTheEmInPixelsAndLinesTakeTheFontsAscentAndDescent) {
    // DejaVu Sans: 2048 units an em, ascent 1901, descent 483, no line gap.
    for (int px : {12, 20, 48, 100})
        EXPECT_EQ(font.lineHeight(px), (px * (1901 + 483) + 2047) / 2048) << px;
    const Pixmap one = font.render("Level", 30), two = font.render("Level\nNo", 30);
    EXPECT_EQ(one.height, font.lineHeight(30));
    EXPECT_EQ(two.height, 2 * font.lineHeight(30));
}

TEST_F(FontTest, MeasureGrowsWithTheTextAndTheSize) {
    EXPECT_EQ(font.measure("", 20), 0);
    const std::string text = "LEVEL NO: 10";
    int last = 0;
    // Some prefixes end in a space, such as "LEVEL ", so a trailing space has to add width too.
    for (size_t n = 1; n <= text.size(); ++n) {
        const int w = font.measure(text.substr(0, n), 20);
        EXPECT_GT(w, last) << text.substr(0, n);
        last = w;
    }
    // Starts over for the second loop; otherwise the width at 8 pixels would be compared with the
    // full text at 20.
    last = 0;
    for (int px : {8, 12, 20, 32, 64, 128}) {
        const int w = font.measure(text, px);
        EXPECT_GT(w, last) << px;
        last = w;
    }
    // Twice the size, twice the width, to a pixel a glyph for positions landing on whole pixels.
    EXPECT_NEAR(font.measure(text, 64), 2 * font.measure(text, 32), static_cast<double>(text.size()));
    // A one-line picture is as wide as measured, so the HUD aligns what it measured.
    EXPECT_EQ(font.render(text, 20).width, font.measure(text, 20));
}

TEST_F(FontTest, KerningPullsPairsTogether) {
    // Four kerned pairs in a row against the same letters unpaired: the ink's overhang at the ends
    // counts once either way, so what is left is the kerning.
    for (const char* pair : {"AV", "LT", "To", "Yo"}) {
        const std::string paired = std::string(pair) + pair + pair + pair;
        // "AV" gives AVAVAVAV against AAAA VVVV. The space keeps the A and V runs from meeting as
        // a kerned pair, and its own width is subtracted again below.
        const std::string apart = std::string(4, pair[0]) + " " + std::string(4, pair[1]);
        // The margin of 4 means the pairs must save more than 4 pixels in total, so a small
        // rounding difference does not pass for kerning.
        EXPECT_LT(font.measure(paired, 40) + 4, font.measure(apart, 40) - font.measure(" ", 40)) << pair;
    }
}

TEST_F(FontTest, WrapsAtSpacesWithinTheWidthKeepingWordsWhole) {
    const std::vector<std::string> expectedWords = words(kObjective);
    size_t lastLines = 0;
    // Widths must run from wide to narrow, each narrow enough to add at least one line, because
    // the line count has to rise at every step.
    for (int width : {2000, 600, 300, 180}) {
        SCOPED_TRACE(width);
        const std::vector<std::string> lines = font.wrap(kObjective, 20, width);
        ASSERT_FALSE(lines.empty());
        EXPECT_GT(lines.size(), lastLines);
        lastLines = lines.size();
        // Getting the text back with single spaces shows that a break consumes just the space it
        // falls on and that no word is lost or repeated.
        EXPECT_EQ(joined(lines, " "), kObjective);
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LE(font.measure(lines[i], 20), width) << lines[i];
            EXPECT_FALSE(lines[i].empty() || lines[i].front() == ' ' || lines[i].back() == ' ') << lines[i];
            // Each line takes every word that fits: the next one would have overflowed it.
            if (i + 1 < lines.size()) {
                EXPECT_GT(font.measure(lines[i] + " " + words(lines[i + 1]).front(), 20), width) << lines[i];
            }
        }
        // Rendering with a width limit must break the text as wrap does, so the height is the
        // number of wrapped lines times the line height.
        const Pixmap image = font.render(kObjective, 20, width);
        EXPECT_LE(image.width, width);
        EXPECT_EQ(image.height, static_cast<int>(lines.size()) * font.lineHeight(20));
    }
    EXPECT_EQ(words(joined(font.wrap(kObjective, 20, 180), " ")), expectedWords);
}

TEST_F(FontTest, BreaksOnlyAWordWiderThanTheWidthAndStartsALineAtEachNewline) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    };
    // Width 0 means no limit: only newlines break, and runs of spaces stay. Width 1 is too narrow
    // for any letter here, yet each line still takes one whole character, so the two bytes of the
    // multiplication sign stay together.
    const Case cases[] = {
        {"GO\nBACK", 0, {"GO", "BACK"}},
        {"GO\n\nBACK", 0, {"GO", "", "BACK"}},
        {"GO\r\nBACK", 0, {"GO", "BACK"}},
        {"GO   BACK", 0, {"GO   BACK"}},
        {"ONE TWO\nTHREE", 2000, {"ONE TWO", "THREE"}},
        {"I\xC3\x97I", 1, {"I", "\xC3\x97", "I"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(font.wrap(c.text, 20, c.width), c.lines) << '"' << c.text << "\" at " << c.width;

    const std::string word = "ANTIDISESTABLISHMENTARIANISM";
    const std::vector<std::string> pieces = font.wrap("GO " + word + " NOW", 20, 120);
    // Also guards the begin() + 1 below, which needs at least one piece.
    ASSERT_GE(pieces.size(), 4u);
    // The long word starts on a line of its own instead of filling the space left after GO.
    EXPECT_EQ(pieces.front(), "GO");
    // The word's last piece leaves room for the next word.
    EXPECT_EQ(joined(std::vector<std::string>(pieces.begin() + 1, pieces.end()), ""), word + " NOW");
    for (const std::string& piece : pieces)
        EXPECT_LE(font.measure(piece, 20), 120) << piece;
}

TEST_F(FontTest, DrawsWhiteWithAntialiasedCoverageInAlpha) {
    const Pixmap image = font.render("LEVEL NO: 1", 24);
    ASSERT_FALSE(image.empty());
    int solid = 0, edge = 0, clear = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.at(x, y);
            // Colour stays white even where alpha is 0, so filtering between neighbouring texels
            // cannot bring in a dark fringe. The assertion ends the test at the first bad pixel
            // instead of reporting thousands.
            ASSERT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255) << x << ", " << y;
            (p[3] == 255 ? solid : p[3] == 0 ? clear : edge)++;
        }
    EXPECT_GT(solid, 100);
    EXPECT_GT(edge, 50);
    EXPECT_GT(clear, solid);
}

TEST_F(FontTest, DrawsTheGamesLettersBeyondAscii) {
    for (const char* letter : {"\xC3\x97", "\xE2\x86\x92", "\xC3\xA9", "\xE2\x80\xA6", "\xC3\x9C"}) {
        SCOPED_TRACE(letter);
        const Pixmap image = font.render(letter, 24);
        ASSERT_FALSE(image.empty());
        int inked = 0;
        // Pixels are four bytes with alpha last, so starting at 3 and stepping by 4 visits the
        // alpha values alone.
        for (size_t i = 3; i < image.rgba.size(); i += 4)
            inked += image.rgba[i] > 128;
        EXPECT_GT(inked, 10);
        // One glyph, not one for each of its bytes.
        EXPECT_LE(image.width, 24);
    }
}

TEST_F(FontTest, KeepsGlyphsOncePerSize) {
    // Covers plain drawing, wrapped drawing and measuring. A second round at 20 must leave the
    // byte count unchanged, while 40 needs glyphs of its own.
    const auto draw = [this](int px) {
        font.render(kObjective, px);
        font.render(kObjective, px, 300);
        font.measure(kObjective, px);
    };
    draw(20);
    const size_t kept = font.glyphBytes();
    EXPECT_GT(kept, 0u);
    draw(20);
    EXPECT_EQ(font.glyphBytes(), kept);
    draw(40);
    EXPECT_GT(font.glyphBytes(), kept);
}

TEST(Font, WithoutAFontMeasuresZeroAndDrawsNothing) {
    const std::string real = fontBytes();
    ASSERT_FALSE(real.empty()) << kFontFile << " is needed";
    // The last two inputs are the start of the real font, so they open with a valid header but are
    // cut short; load must refuse them as well.
    for (const std::string& bytes : {std::string(), std::string("not a font at all"), real.substr(0, 200),
                                     real.substr(0, real.size() / 2)}) {
        Font font;
        EXPECT_FALSE(font.load(bytes)) << bytes.size() << " bytes";
        EXPECT_FALSE(font.loaded());
        EXPECT_EQ(font.measure("PLAY", 20), 0);
        EXPECT_EQ(font.lineHeight(20), 0);
        EXPECT_TRUE(font.render("PLAY", 20).empty());
        // Without a font, wrap returns no lines at all, so a caller cannot count on a first line.
        EXPECT_TRUE(font.wrap("PLAY NOW", 20, 10).empty());
    }
}

TEST(TextCache, WithoutAFontSaysSoOnceAndGivesNoTexture) {
    for (const std::string& bytes : {std::string(), std::string("not a font at all")}) {
        // Declared before the cache so that it also captures what init logs. Each input gets a new
        // capture, which makes the count below one message per cache, however many frames ask for
        // text.
        LogCapture log;
        TextCache text;
        EXPECT_FALSE(text.init(bytes));
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_EQ(text.get("PLAY", 20), nullptr);
            EXPECT_EQ(text.get("LEVEL NO: 1", 20, 50), nullptr);
            EXPECT_EQ(text.measure("PLAY", 20), 0);
            text.endFrame();
        }
        // A failed get must leave no entry behind, or the cache would fill with textures that do
        // not exist.
        EXPECT_EQ(text.size(), 0u);
        EXPECT_EQ(log.count("TEXT:"), 1);
    }
}

}  // namespace
}  // namespace br
