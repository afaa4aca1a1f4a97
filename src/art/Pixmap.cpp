/*
 * Writes, reads and blends colours in a byte picture, and shrinks one for a mip chain. blend goes
 * through get and set, so its result is rounded to bytes at each call, while halfSize averages the
 * bytes directly.
 */
#include "art/Pixmap.h"

#include <algorithm>
#include <cmath>

namespace br {

namespace {
uint8_t byteOf(float v) {
    return static_cast<uint8_t>(std::lround(Mathf::clamp01(v) * 255.0f));
}
}  // namespace

void Pixmap::set(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = at(x, y);
    p[0] = byteOf(c.r);
    p[1] = byteOf(c.g);
    p[2] = byteOf(c.b);
    p[3] = byteOf(c.a);
}

// No bounds test here, unlike set and blend: the caller must pass a pixel inside the picture.
Color Pixmap::get(int x, int y) const {
    const uint8_t* p = at(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Pixmap::blend(int x, int y, const Color& c, float coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const float a = Mathf::clamp01(coverage) * c.a;
    if (a <= 0) return;
    const Color d = get(x, y);
    // Straight-alpha "over".
    const float outA = a + d.a * (1 - a);
    // Dividing by outA keeps the colour straight: white at half coverage over an empty pixel gives
    // 0.5 / 0.5 = 1, still white, with alpha 0.5.
    auto mix = [&](float s, float t) { return outA > 0 ? (s * a + t * d.a * (1 - a)) / outA : 0.0f; };
    set(x, y, {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), outA});
}

Pixmap halfSize(int width, int height, const uint8_t* rgba) {
    Pixmap out(std::max(1, width / 2), std::max(1, height / 2));
    const auto w = static_cast<size_t>(width);
    for (int y = 0; y < out.height; ++y) {
        // An odd last row or column, or a side already 1 texel long, repeats its texels.
        const auto y0 = static_cast<size_t>(std::min(2 * y, height - 1));
        const auto y1 = static_cast<size_t>(std::min(2 * y + 1, height - 1));
        for (int x = 0; x < out.width; ++x) {
            const auto x0 = static_cast<size_t>(std::min(2 * x, width - 1));
            const auto x1 = static_cast<size_t>(std::min(2 * x + 1, width - 1));
            const uint8_t* a = rgba + (y0 * w + x0) * 4;
            const uint8_t* b = rgba + (y0 * w + x1) * 4;
            const uint8_t* c = rgba + (y1 * w + x0) * 4;
            const uint8_t* d = rgba + (y1 * w + x1) * 4;
            uint8_t* o = out.at(x, y);
            // The 2 rounds to nearest; four bytes of 255 give 1022 / 4 = 255, so the result still
            // fits.
            for (int k = 0; k < 4; ++k)
                o[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
        }
    }
    return out;
}

}  // namespace br
