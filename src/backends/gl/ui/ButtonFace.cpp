#include "backends/gl/ui/ButtonFace.h"

#include <algorithm>
#include <cmath>

namespace br {

namespace {

// Colours reach the canvas's shader as bytes; the picture starts from the same values.
float quantised(float v) {
    return std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f;
}

}  // namespace

float ButtonFace::coverage(const Layer& layer, const Vector2& local) {
    const float r = std::min(layer.radius, std::min(layer.half.x, layer.half.y));
    const Vector2 q = glm::abs(local) - layer.half + Vector2{r, r};
    const float d = glm::length(glm::max(q, Vector2{0, 0})) + std::min(std::max(q.x, q.y), 0.0f) - r;
    float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
    if (layer.outline > 0) cover *= std::clamp(0.5f + d + layer.outline, 0.0f, 1.0f);
    return cover;
}

Pixmap ButtonFace::paint(const std::vector<Layer>& layers, Vector2& origin) {
    if (layers.empty()) return {};
    // The canvas draws each rectangle one pixel wider all round, for its soft edge.
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const Layer& l : layers) {
        lo = glm::min(lo, l.centre - l.half - Vector2{1, 1});
        hi = glm::max(hi, l.centre + l.half + Vector2{1, 1});
    }
    origin = glm::floor(lo);
    const Vector2 end = glm::ceil(hi);
    const int w = std::max(1, static_cast<int>(end.x - origin.x));
    const int h = std::max(1, static_cast<int>(end.y - origin.y));
    Pixmap out(w, h);
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x) {
            // The screen pixel's centre, rows counted from the top of the picture.
            const Vector2 p = origin + Vector2{static_cast<float>(x) + 0.5f, static_cast<float>(h - 1 - row) + 0.5f};
            // Blended bottom first, colour weighted by alpha (each layer over those below).
            float r = 0, g = 0, b = 0, a = 0;
            for (const Layer& l : layers) {
                const float la = quantised(l.color.a) * coverage(l, p - l.centre);
                r = quantised(l.color.r) * la + r * (1 - la);
                g = quantised(l.color.g) * la + g * (1 - la);
                b = quantised(l.color.b) * la + b * (1 - la);
                a = la + a * (1 - la);
            }
            uint8_t* px = out.at(x, row);
            const float k = a > 1e-6f ? 1.0f / a : 0.0f;
            px[0] = static_cast<uint8_t>(std::lround(std::clamp(r * k, 0.0f, 1.0f) * 255.0f));
            px[1] = static_cast<uint8_t>(std::lround(std::clamp(g * k, 0.0f, 1.0f) * 255.0f));
            px[2] = static_cast<uint8_t>(std::lround(std::clamp(b * k, 0.0f, 1.0f) * 255.0f));
            px[3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
        }
    return out;
}

}  // namespace br
