/*
 * Paints square surface textures pixel by pixel from arithmetic, with no image files read here. A
 * requested name is lowercased and looked up in a constant table, whose entry points to the
 * function that builds the picture. Each such function hands a per-pixel lambda to a shared loop,
 * and most lambdas blend two colours by layered noise and then add speckles, lines or joints. The
 * noise depends on pixel coordinates and fixed seeds alone, so a given name gives the same picture
 * on every call. Nothing is cached: each request paints the whole image again.
 */
#include "art/TextureFactory.h"

#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>

#include "platform/render/TextureNames.h"

namespace br {

namespace {

// Mixes a lattice point and a seed into 32 well-scattered bits. The arithmetic is unsigned, so
// overflow wraps by definition and negative coordinates convert predictably.
uint32_t hash(int x, int y, uint32_t seed) {
    uint32_t h =
        static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Keeps the low 16 bits of the hash and divides by 65535, so both 0 and 1 can occur. A test such
// as "> 0.985" therefore picks about 1.5 % of pixels.
float rnd(int x, int y, uint32_t seed) {
    return static_cast<float>(hash(x, y, seed) & 0xFFFF) / 65535.0f;
}

// Tileable value noise: lattice coordinates wrap at `period` cells.
float valueNoise(float x, float y, int period, uint32_t seed) {
    // floor rather than a plain cast, which would round negative coordinates towards zero and
    // break the 0..1 range of the fractions below.
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // Periods are powers of two, where a mask wraps as the modulo does (negatives included) at a
    // fraction of its cost: the textures are painted before the first frame.
    const bool pow2 = (period & (period - 1)) == 0;
    // Wrapping makes the last cell blend into the first: with period 16 and x = 15.9, the
    // right-hand neighbour is cell 16, which wraps to cell 0.
    auto wrap = [&](int c) { return pow2 ? c & (period - 1) : ((c % period) + period) % period; };
    auto cell = [&](int cx, int cy) { return rnd(wrap(cx), wrap(cy), seed); };
    // Smoothstep weights have zero slope at 0 and 1, so the lattice lines don't show as creases.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = cell(x0, y0) + (cell(x0 + 1, y0) - cell(x0, y0)) * sx;
    const float b = cell(x0, y0 + 1) + (cell(x0 + 1, y0 + 1) - cell(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Fractal noise over the texture, 0..1, seamless across its edges.
float fbm(int px, int py, int baseCells, uint32_t seed) {
    // Four octaves, each with twice the cells and half the weight of the one before. The weights
    // add up to 0.9375, and dividing by that sum restores the full 0..1 range.
    float sum = 0, amp = 0.5f, norm = 0;
    int cells = baseCells;
    for (int o = 0; o < 4; ++o) {
        // Scales pixels to cells so that a whole number of cells spans the texture, which
        // valueNoise needs to wrap at the edge. With 16 base cells a cell is 16 pixels wide, and 2
        // pixels in the last octave.
        const float k = static_cast<float>(cells) / static_cast<float>(TextureFactory::kSize);
        sum += amp * valueNoise(static_cast<float>(px) * k, static_cast<float>(py) * k, cells,
                                seed + static_cast<uint32_t>(o));
        norm += amp;
        amp *= 0.5f;
        cells *= 2;
    }
    return sum / norm;
}

// Clamps t, so callers may pass weights outside 0..1. The result is opaque whatever alpha the
// inputs have.
Color mixColor(const Color& a, const Color& b, float t) {
    t = Mathf::clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

using Painter = std::function<Color(int x, int y)>;

Pixmap paint(const Painter& p) {
    Pixmap img(TextureFactory::kSize, TextureFactory::kSize);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            img.set(x, y, p(x, y));
    return img;
}

Pixmap road() {
    return paint([](int x, int y) {
        const float n = fbm(x, y, 16, 11);
        Color c = mixColor({0.24f, 0.25f, 0.27f, 1}, {0.36f, 0.37f, 0.39f, 1}, n);
        if (rnd(x, y, 5) > 0.985f) c = mixColor(c, {0.55f, 0.55f, 0.55f, 1}, 0.6f);
        const float u = static_cast<float>(x) / TextureFactory::kSize;
        const float v = static_cast<float>(y) / TextureFactory::kSize;
        // Solid edge lines and a dashed centre line (half of each repeat painted).
        if ((u > 0.035f && u < 0.06f) || (u > 0.94f && u < 0.965f)) c = {0.93f, 0.93f, 0.9f, 1};
        // At 256 pixels this covers columns 125 to 131 and rows 0 to 127; the unpainted other half
        // makes the gap when the texture repeats along v.
        if (u > 0.488f && u < 0.512f && v < 0.5f) c = {0.98f, 0.82f, 0.2f, 1};
        return c;
    });
}

Pixmap asphalt() {
    return paint([](int x, int y) {
        const float n = fbm(x, y, 16, 12);
        Color c = mixColor({0.78f, 0.79f, 0.82f, 1}, {1.0f, 1.0f, 1.0f, 1}, n);
        if (rnd(x, y, 6) > 0.985f) c = mixColor(c, {1.2f, 1.2f, 1.2f, 1}, 0.5f);
        return c;
    });
}

// Painted dashes along v: the first half of each repeat is paint, the rest is cut away.
Pixmap dashes() {
    return paint([](int, int y) {
        // The cut-away half stays white with zero alpha, so filtering across the edge brings in no
        // dark fringe.
        return y < TextureFactory::kSize / 2 ? Color{1, 1, 1, 1} : Color{1, 1, 1, 0};
    });
}

// A facade: wall with one window per repeat; also the glass of bus window bands.
Pixmap windows() {
    return paint([](int x, int y) {
        const int k = TextureFactory::kSize;
        const bool glass = x > k / 5 && x < k * 4 / 5 && y > k / 4 && y < k * 3 / 4;
        // This range also contains the glass, 6 pixels wider on each side, so the glass must be
        // tested first or the frame colour would cover the pane.
        const bool frame = x > k / 5 - 6 && x < k * 4 / 5 + 6 && y > k / 4 - 6 && y < k * 3 / 4 + 6;
        if (glass) {
            const float sheen = static_cast<float>(x + (k - y)) / static_cast<float>(2 * k);
            return mixColor({0.28f, 0.38f, 0.5f, 1}, {0.55f, 0.68f, 0.8f, 1}, sheen);
        }
        if (frame) return Color{0.55f, 0.55f, 0.55f, 1};
        return mixColor({0.9f, 0.9f, 0.9f, 1}, {1.0f, 1.0f, 1.0f, 1}, fbm(x, y, 8, 13));
    });
}

// Vehicle paint: clean panels with faint seams.
Pixmap panels() {
    return paint([](int x, int y) {
        if (x % 128 < 2) return Color{0.82f, 0.82f, 0.82f, 1};
        return mixColor({0.94f, 0.94f, 0.94f, 1}, {1.0f, 1.0f, 1.0f, 1},
                        static_cast<float>(y) / TextureFactory::kSize);
    });
}

// Diagonal hatching of a parking zone; the gaps are cut away.
Pixmap hatch() {
    return paint([](int x, int y) {
        const int k = TextureFactory::kSize;
        const bool edge = x < 10 || y < 10 || x >= k - 10 || y >= k - 10;
        // The || binds before the ?:, so a pixel is painted if it lies in the 10-pixel border or
        // in an odd 24-pixel diagonal band. At (20, 20) the sum 40 falls in band 1 and is painted;
        // at (30, 30) the sum 60 falls in band 2 and is cut away.
        return edge || ((x + y) / 24) % 2 ? Color{1, 1, 1, 1} : Color{1, 1, 1, 0};
    });
}

Pixmap grass() {
    return paint([](int x, int y) {
        const float n = fbm(x, y, 8, 21);
        Color c = mixColor({0.72f, 0.8f, 0.66f, 1}, {1.0f, 1.0f, 0.92f, 1}, n);
        if (rnd(x, y, 3) > 0.96f) c = mixColor(c, {1.0f, 1.0f, 0.8f, 1}, 0.7f);
        return c;
    });
}

Pixmap sand() {
    return paint([](int x, int y) {
        const float n = fbm(x, y, 8, 31);
        // Eight whole waves fit the height, 32 pixels each, so the ripples meet at the top and
        // bottom edges. The noise shifts the phase by up to 30 pixels to bend them; a fractional
        // wave count would leave a visible seam.
        const float ripple = 0.5f + 0.5f * std::sin((static_cast<float>(y) + n * 30.0f) * 2 * Mathf::kPi * 8 /
                                                    TextureFactory::kSize);
        Color c = mixColor({0.84f, 0.8f, 0.74f, 1}, {1.0f, 0.98f, 0.94f, 1}, n * 0.7f + ripple * 0.3f);
        if (rnd(x, y, 7) > 0.97f) c = mixColor(c, {0.7f, 0.65f, 0.58f, 1}, 0.5f);
        return c;
    });
}

Pixmap waves() {
    return paint([](int x, int y) {
        const float n = fbm(x, y, 8, 41);
        // Whole wave counts, 4 across and 2 along, keep the pattern tileable. The product peaks
        // where both sines are near 1 or both near -1, which gives separate crests rather than
        // continuous bands.
        const float w =
            std::sin((static_cast<float>(x) + n * 60.0f) * 2 * Mathf::kPi * 4 / TextureFactory::kSize) *
            std::sin((static_cast<float>(y) + n * 40.0f) * 2 * Mathf::kPi * 2 / TextureFactory::kSize);
        Color c = mixColor({0.7f, 0.8f, 0.9f, 1}, {0.9f, 0.95f, 1.0f, 1}, n);
        // Foam fades in from nothing at the threshold to a weight of 0.75 at the highest crest,
        // where w is 1.
        if (w > 0.75f) c = mixColor(c, {1.0f, 1.0f, 1.0f, 1}, (w - 0.75f) * 3);
        return c;
    });
}

Pixmap concrete() {
    return paint([](int x, int y) {
        const float n = fbm(x, y, 16, 51);
        Color c = mixColor({0.62f, 0.62f, 0.60f, 1}, {0.74f, 0.74f, 0.72f, 1}, n);
        // Joints 2 pixels wide every 64 pixels; 64 divides the texture size, so the slabs stay
        // whole across repeats.
        if (x % 64 < 2 || y % 64 < 2) c = mixColor(c, {0.4f, 0.4f, 0.4f, 1}, 0.6f);
        return c;
    });
}

Pixmap brick() {
    return paint([](int x, int y) {
        const int row = y / 16;
        // Odd rows shift by half a 32-pixel brick. The texture holds 16 rows, an even count, so
        // the alternation carries on into the next repeat.
        const int xo = x + (row % 2) * 16;
        const bool mortar = y % 16 < 2 || xo % 32 < 2;
        // The noise is sampled per brick, not per pixel, so a brick gets one base shade; the finer
        // fbm below adds grain within it.
        const float n = rnd(xo / 32, row, 61);
        if (mortar) return Color{0.75f, 0.72f, 0.66f, 1};
        return mixColor({0.55f, 0.22f, 0.16f, 1}, {0.72f, 0.34f, 0.24f, 1},
                        n * 0.6f + fbm(x, y, 16, 62) * 0.4f);
    });
}

Pixmap dirt() {
    return paint([](int x, int y) {
        return mixColor({0.42f, 0.31f, 0.2f, 1}, {0.58f, 0.45f, 0.3f, 1}, fbm(x, y, 8, 71));
    });
}

Pixmap snow() {
    return paint([](int x, int y) {
        return mixColor({0.86f, 0.89f, 0.94f, 1}, {0.98f, 0.99f, 1.0f, 1}, fbm(x, y, 8, 81));
    });
}

Pixmap checker() {
    return paint([](int x, int y) {
        return ((x / 32) + (y / 32)) % 2 ? Color{0.1f, 0.1f, 0.1f, 1} : Color{0.95f, 0.95f, 0.95f, 1};
    });
}

Pixmap stripes() {
    return paint([](int x, int y) {
        // A light and dark pair spans 64 pixels of x + y, which divides 256, so the diagonals join
        // up across the edges.
        return ((x + y) / 32) % 2 ? Color{0.18f, 0.18f, 0.18f, 1} : Color{1.0f, 1.0f, 1.0f, 1};
    });
}

Pixmap neutral() {
    return paint([](int x, int y) {
        return mixColor({0.7f, 0.7f, 0.7f, 1}, {0.85f, 0.85f, 0.85f, 1}, fbm(x, y, 8, 91));
    });
}

std::string lower(std::string_view s) {
    std::string out;
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // plain char can hold.
    for (char c : s)
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Ties a lower-case texture name to its painter. Several names may share one painter, as "sand"
// and "desert" do.
struct Entry {
    std::string_view name;
    Pixmap (*make)();
};

// Lookups compare against a lowercased request, so a name with a capital here would never match. A
// new texture needs an entry at the same position as in TextureNames::kNames.
constexpr std::array<Entry, TextureNames::kNames.size()> kTextures{{{"road", road},
                                                                    {"asphalt", asphalt},
                                                                    {"dashes", dashes},
                                                                    {"windows", windows},
                                                                    {"bus", panels},
                                                                    {"truck", panels},
                                                                    {"grass", grass},
                                                                    {"sand", sand},
                                                                    {"desert", sand},
                                                                    {"waves", waves},
                                                                    {"water", waves},
                                                                    {"concrete", concrete},
                                                                    {"pavement", concrete},
                                                                    {"brick", brick},
                                                                    {"dirt", dirt},
                                                                    {"snow", snow},
                                                                    {"checker", checker},
                                                                    {"stripes", stripes},
                                                                    {"zone", hatch}}};

// The painters cover the shared list of texture names exactly, in its order.
constexpr bool paintsEveryTextureName() {
    // Runs at compile time. An entry left out leaves the table's tail with empty names, which then
    // differ from the shared list and stop the build before a null painter could be called.
    for (std::size_t i = 0; i < kTextures.size(); ++i)
        if (kTextures[i].name != TextureNames::kNames[i]) return false;
    return true;
}
static_assert(paintsEveryTextureName(), "kTextures must list the names of TextureNames::kNames, in order");

}  // namespace

// Uses the same lowercasing and table as make, so true means that make paints the named texture
// rather than the grey fallback.
bool TextureFactory::knows(std::string_view name) {
    const std::string n = lower(name);
    for (const Entry& e : kTextures)
        if (n == e.name) return true;
    return false;
}

Pixmap TextureFactory::make(std::string_view name) {
    const std::string n = lower(name);
    for (const Entry& e : kTextures)
        if (n == e.name) return e.make();
    return neutral();
}

}  // namespace br
