/*
 * Opens a font held in memory with stb_truetype and turns UTF-8 text into widths, wrapped lines or
 * a white picture whose alpha holds the letters. Text is decoded and split into paragraphs, broken
 * into lines where a width is given, and laid out glyph by glyph with kerning. Glyph pictures are
 * cached per pixel size, character and quarter-pixel phase. Laid-out lines point into that cache,
 * so it is emptied just at the start of a public call, before any layout. Without a successful
 * load the public calls return zero or empty results.
 */
#include "backends/gl/ui/Font.h"

#include <algorithm>
#include <cmath>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace br {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// Glyphs are drawn at quarter-pixel offsets, so letters keep the font's spacing to a quarter pixel
// though each lands on whole pixels.
constexpr int kPhases = 4;
// Enough for every glyph of the game's texts at a dozen sizes; past it (the window resized again
// and again) the pictures are drawn anew as they are next needed.
constexpr size_t kGlyphBytesLimit = size_t{8} << 20;

// Reads up to four bytes, highest first; the caller makes sure they exist. The cast to uint8_t
// keeps a byte of 0x80 or more from being sign-extended over the higher ones.
uint32_t bigEndian(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
    return v;
}

// Whether the table directory of the font at `offset` and every table it lists lie within the
// bytes: the font reader trusts them.
bool tablesInside(const std::string& b, size_t offset) {
    // The directory is a 12-byte header followed by 16 bytes for each table.
    if (offset + 12 > b.size()) return false;
    const uint32_t tag = bigEndian(b, offset, 4);
    if (tag != 0x00010000 && tag != 0x74727565 /* true */ && tag != 0x4F54544F /* OTTO */) return false;
    const size_t tables = bigEndian(b, offset + 4, 2);
    if (offset + 12 + tables * 16 > b.size()) return false;
    for (size_t i = 0; i < tables; ++i) {
        const size_t record = offset + 12 + i * 16;
        // Summed in 64 bits, since in 32 a start of 0xFFFFFFF0 with length 0x20 would wrap to 0x10
        // and pass. Table starts count from the beginning of the bytes, even in a collection, so
        // `offset` is not added.
        const uint64_t start = bigEndian(b, record + 8, 4), length = bigEndian(b, record + 12, 4);
        if (start + length > b.size()) return false;
    }
    return true;
}

// The places where a line may break. A no-break space is not among them, so it holds its
// neighbours together.
bool isSpace(char32_t c) {
    return c == ' ' || c == '\t';
}

// Expects a valid code point, as decodeUtf8 yields, and checks nothing itself. U+20AC takes the
// three-byte branch and becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The text's paragraphs: what lies between its "\n"s, a "\r" before one dropped.
std::vector<std::u32string> paragraphs(std::string_view text) {
    // Starts with one empty paragraph, so the result is never empty: "" gives one, and "a\n" gives
    // "a" and an empty one.
    std::vector<std::u32string> out(1);
    for (char32_t c : decodeUtf8(text)) {
        if (c == '\n') {
            if (!out.back().empty() && out.back().back() == '\r') out.back().pop_back();
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

}  // namespace

// Decodes strictly: a malformed sequence yields U+FFFD for its first byte and decoding resumes at
// the very next byte, so a broken character cannot swallow the good text after it.
std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        if (lead < 0x80) {
            out += char32_t{lead};
            ++i;
            continue;
        }
        // How many continuation bytes the lead byte announces; 0 marks a byte that cannot start a
        // character and makes `whole` false.
        const int extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : 0;
        // Keeps the lead's payload bits: the mask is 0x1F, 0x0F or 0x07 for one, two or three
        // continuation bytes.
        char32_t c = lead & (0x3F >> extra);
        bool whole = extra > 0 && i + static_cast<size_t>(extra) < text.size();
        for (int k = 1; k <= extra && whole; ++k) {
            const auto next = static_cast<uint8_t>(text[i + static_cast<size_t>(k)]);
            whole = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // The least value each length may encode. C0 80 decodes to 0, below 0x80, so it is refused
        // as overlong; surrogates and values past 0x10FFFF are refused too.
        constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (!whole || c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out += kReplacement;
            ++i;
            continue;
        }
        out += c;
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

/// One line laid out: each glyph with the whole pixel its pen stands on, and how far the line's
/// ink and advance reach either side of where it starts.
struct Font::Line {
    // The glyph pointer reaches into the cache of its Size, so a Line must not be used after those
    // glyphs are cleared.
    struct Placed {
        const Glyph* glyph;
        int x;
    };
    std::vector<Placed> glyphs;
    int left = 0, right = 0;
    int width() const { return right - left; }
};

Font::Font() = default;
Font::~Font() = default;

// The old font and its cached sizes go first, so a failed load leaves no font open rather than the
// previous one.
bool Font::load(std::string bytes) {
    m_info.reset();
    m_sizes.clear();
    m_glyphBytes = 0;
    // The reader keeps pointing into the bytes: they stay here, unmoved, while the font is open.
    m_bytes = std::move(bytes);
    const auto* data = reinterpret_cast<const unsigned char*>(m_bytes.data());
    // A collection names its first font 12 bytes in; a single font is longer than that anyway.
    const int offset = m_bytes.size() >= 16 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
    if (offset < 0 || !tablesInside(m_bytes, static_cast<size_t>(offset))) return false;
    auto info = std::make_unique<stbtt_fontinfo>();
    if (!stbtt_InitFont(info.get(), data, offset)) return false;
    m_info = std::move(info);
    return true;
}

// The size is clamped before the lookup, so 300 and 256 share one entry. A font must be open.
Font::Size& Font::size(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 256);
    auto it = m_sizes.find(pixelSize);
    if (it != m_sizes.end()) return it->second;
    Size s;
    s.scale = stbtt_ScaleForMappingEmToPixels(m_info.get(), static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(m_info.get(), &ascent, &descent, &lineGap);
    s.ascent = static_cast<int>(std::ceil(static_cast<float>(ascent) * s.scale));
    // The font gives descent as a negative number, so subtracting it adds the part below the
    // baseline. At scale 1/64, ascent 1600, descent -448 and line gap 64 give an ascent of 25, a
    // height of 32 and a line skip of 33.
    s.height = static_cast<int>(std::ceil(static_cast<float>(ascent - descent) * s.scale));
    s.lineSkip = static_cast<int>(std::ceil(static_cast<float>(ascent - descent + lineGap) * s.scale));
    return m_sizes.emplace(pixelSize, std::move(s)).first->second;
}

const Font::Glyph& Font::glyph(Size& s, char32_t codepoint, int phase) {
    // Packs character and phase into one number: 'A' (65) at phase 3 is 65 * 4 + 3 = 263. The
    // phase must stay below kPhases or it would run into the next character's keys.
    const uint32_t key = static_cast<uint32_t>(codepoint) * kPhases + static_cast<uint32_t>(phase);
    auto it = s.glyphs.find(key);
    if (it != s.glyphs.end()) return it->second;
    Glyph g;
    // A character the font lacks gets index 0, the font's missing-glyph shape, and is laid out
    // like any other.
    g.index = stbtt_FindGlyphIndex(m_info.get(), static_cast<int>(codepoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(m_info.get(), g.index, &advance, &bearing);
    g.advance = static_cast<float>(advance) * s.scale;
    const float shift = static_cast<float>(phase) / kPhases;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(m_info.get(), g.index, s.scale, s.scale, shift, 0, &x0, &y0, &x1, &y1);
    // The box is relative to the pen on the baseline with y downwards, so top is negative for ink
    // above the baseline.
    g.left = x0;
    g.top = y0;
    g.width = std::max(0, x1 - x0);
    g.height = std::max(0, y1 - y0);
    g.coverage.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
    // A space has an empty box: there is nothing to draw, but its advance still counts.
    if (!g.coverage.empty())
        stbtt_MakeGlyphBitmapSubpixel(m_info.get(), g.coverage.data(), g.width, g.height, g.width, s.scale,
                                      s.scale, shift, 0, g.index);
    m_glyphBytes += g.coverage.size();
    return s.glyphs.emplace(key, std::move(g)).first->second;
}

// Keeps the pen in fractions of a pixel and rounds just the place where each glyph is drawn, so
// rounding errors do not add up along the line.
Font::Line Font::layout(Size& s, std::u32string_view text) {
    Line line;
    float pen = 0;
    int previous = -1;
    for (char32_t c : text) {
        // Kerning needs the glyph's index before the pen, and so the phase, is known; phase 0
        // serves for looking it up.
        const int index = glyph(s, c, 0).index;
        if (previous >= 0)
            pen += static_cast<float>(stbtt_GetGlyphKernAdvance(m_info.get(), previous, index)) * s.scale;
        previous = index;
        int x = static_cast<int>(std::floor(pen));
        int phase = static_cast<int>(std::lround((pen - static_cast<float>(x)) * kPhases));
        // Rounding can reach the next pixel: a pen at 10.9 gives x 10 and phase 4, which becomes x
        // 11 and phase 0.
        if (phase == kPhases) {
            ++x;
            phase = 0;
        }
        const Glyph& g = glyph(s, c, phase);
        line.glyphs.push_back({&g, x});
        if (g.width > 0) {
            // Ink can stick out before the start or past the last advance, so both sides follow
            // the ink; left stays 0 or below.
            line.left = std::min(line.left, x + g.left);
            line.right = std::max(line.right, x + g.left + g.width);
        }
        pen += g.advance;
    }
    // A hair below a whole pixel stays on it: the advances add up in floating point.
    line.right = std::max(line.right, static_cast<int>(std::ceil(pen - 1e-3f)));
    return line;
}

// Must run before a call lays anything out, as clearing would leave the pointers in its lines
// dangling. A single call can therefore grow the cache past the limit until the next one trims it.
// The sizes and their metrics are kept.
void Font::trimGlyphs() {
    if (m_glyphBytes <= kGlyphBytesLimit) return;
    for (auto& [px, s] : m_sizes)
        s.glyphs.clear();
    m_glyphBytes = 0;
}

// The width of the widest paragraph, without wrapping.
int Font::measure(std::string_view text, int pixelSize) {
    if (!loaded() || text.empty()) return 0;
    trimGlyphs();
    Size& s = size(pixelSize);
    int widest = 0;
    for (const std::u32string& p : paragraphs(text))
        widest = std::max(widest, layout(s, p).width());
    return widest;
}

int Font::lineHeight(int pixelSize) {
    return loaded() ? size(pixelSize).height : 0;
}

// Breaks greedily, laying out the whole candidate line at each try so that kerning and overhanging
// ink count. A width of 0 or less turns wrapping off. Each paragraph gives at least one line, even
// an empty one.
std::vector<std::u32string> Font::wrapLines(Size& s, std::string_view text, int wrapPixels) {
    std::vector<std::u32string> lines;
    const auto fits = [&](std::u32string_view t) {
        return wrapPixels <= 0 || layout(s, t).width() <= wrapPixels;
    };
    for (const std::u32string& p : paragraphs(text)) {
        if (fits(p)) {
            lines.push_back(p);
            continue;
        }
        std::u32string line;
        size_t i = 0;
        while (i < p.size()) {
            // From gap to start run the spaces and from start to i the word, so spaces inside a
            // line survive as typed.
            const size_t gap = i;
            while (i < p.size() && isSpace(p[i]))
                ++i;
            const size_t start = i;
            while (i < p.size() && !isSpace(p[i]))
                ++i;
            std::u32string joined = line + p.substr(gap, i - gap);
            if (fits(joined)) {
                line = std::move(joined);
                continue;
            }
            // Spaces at the paragraph's end that do not fit are dropped.
            if (start == i) break;
            if (!line.empty()) lines.push_back(std::move(line));
            // Leaves out the spaces before the word: if "aa bb" fits and "aa bb cc" does not, the
            // lines are "aa bb" and "cc".
            std::u32string word = p.substr(start, i - start);
            // A word wider than the whole width breaks after the most letters that fit (one at least:
            // a letter wider than the width stands alone).
            while (word.size() > 1 && !fits(word)) {
                // The whole word is known not to fit, so n stops one short of its length and at
                // least one letter is left for the next line.
                size_t n = 1;
                while (n + 1 < word.size() && fits(std::u32string_view(word).substr(0, n + 1)))
                    ++n;
                lines.push_back(word.substr(0, n));
                word.erase(0, n);
            }
            line = std::move(word);
        }
        // Runs even when line is empty, so a paragraph of spaces too wide for the width still
        // keeps its row.
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> Font::wrap(std::string_view text, int pixelSize, int wrapPixels) {
    std::vector<std::string> out;
    if (!loaded()) return out;
    trimGlyphs();
    for (const std::u32string& line : wrapLines(size(pixelSize), text, wrapPixels)) {
        std::string& utf8 = out.emplace_back();
        for (char32_t c : line)
            appendUtf8(utf8, c);
    }
    return out;
}

Pixmap Font::render(std::string_view text, int pixelSize, int wrapPixels) {
    if (!loaded() || text.empty()) return {};
    trimGlyphs();
    Size& s = size(pixelSize);
    std::vector<Line> lines;
    // Shared by all the lines, so they start at the same column even when just one has ink left of
    // its start.
    int left = 0, right = 0;
    for (const std::u32string& t : wrapLines(s, text, wrapPixels)) {
        lines.push_back(layout(s, t));
        left = std::min(left, lines.back().left);
        right = std::max(right, lines.back().right);
    }
    // The last line adds its height without the gap below it: three lines of height 32 and skip 33
    // need 32 + 2 * 33 = 98 rows.
    const int height = s.height + s.lineSkip * static_cast<int>(lines.size() - 1);
    if (right <= left || height <= 0) return {};
    Pixmap image(right - left, height);
    // White throughout, even where nothing is drawn, so a tint gives the text its colour and
    // filtering at a letter's edge mixes in no darker one.
    for (size_t i = 0; i < image.rgba.size(); i += 4)
        image.rgba[i] = image.rgba[i + 1] = image.rgba[i + 2] = 255;
    for (size_t row = 0; row < lines.size(); ++row) {
        const int baseline = static_cast<int>(row) * s.lineSkip + s.ascent;
        for (const Line::Placed& placed : lines[row].glyphs) {
            const Glyph& g = *placed.glyph;
            // Subtracting left moves the furthest overhang to column 0: with left at -2, a line's
            // start lands on column 2.
            const int gx = placed.x + g.left - left, gy = baseline + g.top;
            // Both loops clip to the picture, as a glyph may reach above the ascent or below the
            // last row; at gy = -3 drawing starts from the glyph's row 3.
            for (int y = std::max(0, -gy); y < g.height && gy + y < image.height; ++y)
                for (int x = std::max(0, -gx); x < g.width && gx + x < image.width; ++x) {
                    // Neighbours whose edges share a pixel add their coverage.
                    uint8_t& alpha = image.at(gx + x, gy + y)[3];
                    // Summed as int and capped, since 200 + 100 would wrap to 44 in a byte and
                    // leave a hole where letters touch.
                    const int sum = alpha + g.coverage[static_cast<size_t>(y) * static_cast<size_t>(g.width) +
                                                       static_cast<size_t>(x)];
                    alpha = static_cast<uint8_t>(std::min(255, sum));
                }
        }
    }
    return image;
}

}  // namespace br
