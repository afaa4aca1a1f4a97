#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "art/Pixmap.h"

struct stbtt_fontinfo;

namespace br {

/// The code points of UTF-8 `text`; a byte that starts no valid sequence (or a sequence cut short,
/// overlong or past U+10FFFF) reads as U+FFFD, one for each such byte.
std::u32string decodeUtf8(std::string_view text);

/// A TrueType font from its file's bytes: lays out UTF-8 text in lines and draws it into pictures,
/// without a GPU. A size is the em in pixels (a size of 20 makes an em 20 pixels), kept within 4 to
/// 256. Glyph pictures are kept per size once drawn, so laying out and drawing the same letters again
/// is cheap.
class Font {
  public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Takes the bytes of a .ttf file; false (and the font stays empty) when they are no font.
    bool load(std::string bytes);
    bool loaded() const { return m_info != nullptr; }

    /// Width in pixels of `text` at `pixelSize`, of its widest line (only "\n" breaks it); 0 for
    /// empty text or without a font.
    int measure(std::string_view text, int pixelSize);
    /// Height in pixels of one line at `pixelSize`: from the font's ascent to its descent.
    int lineHeight(int pixelSize);
    /// `text` broken into lines no wider than `wrapPixels` (0: no width): a "\n" starts a line, a
    /// line breaks at its last space that fits, and a word wider than the width alone breaks
    /// between letters. The spaces at a break are dropped.
    std::vector<std::string> wrap(std::string_view text, int pixelSize, int wrapPixels);
    /// `text` drawn white with each pixel's coverage in alpha, wrapped as wrap() does, one line below
    /// the other at the font's line spacing and each from the left; empty without a font or text.
    Pixmap render(std::string_view text, int pixelSize, int wrapPixels = 0);
    /// Bytes of glyph pictures kept.
    size_t glyphBytes() const { return m_glyphBytes; }

  private:
    /// One glyph at one size and one of kPhases sub-pixel offsets: its picture, placed from the pen.
    struct Glyph {
        int index = 0;
        float advance = 0;
        int left = 0, top = 0, width = 0, height = 0;
        std::vector<uint8_t> coverage;
    };
    /// A size's metrics (whole pixels, from the font's ascent, descent and line gap) and its glyphs.
    struct Size {
        float scale = 0;
        int ascent = 0, height = 0, lineSkip = 0;
        std::unordered_map<uint32_t, Glyph> glyphs;
    };
    struct Line;
    Size& size(int pixelSize);
    const Glyph& glyph(Size& size, char32_t codepoint, int phase);
    Line layout(Size& size, std::u32string_view line);
    std::vector<std::u32string> wrapLines(Size& size, std::string_view text, int wrapPixels);
    /// Forgets every glyph picture once they pass a bound (sizes change with the window).
    void trimGlyphs();

    std::string m_bytes;
    std::unique_ptr<stbtt_fontinfo> m_info;
    std::map<int, Size> m_sizes;
    size_t m_glyphBytes = 0;
};

}  // namespace br
