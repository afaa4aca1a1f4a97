#include "art/Pixmap.h"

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
    auto mix = [&](float s, float t) { return outA > 0 ? (s * a + t * d.a * (1 - a)) / outA : 0.0f; };
    set(x, y, {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), outA});
}

}  // namespace br
