/*
 * Paints one face of a sky cube map by asking the look for its colour along the direction through
 * each texel's centre. A table turns face coordinates into directions, and the results are clamped
 * and packed as bytes; nothing is kept between calls.
 */
#include "art/SkyCube.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace br {

std::vector<uint8_t> SkyCube::face(const SkyLook& look, int face, const Vector3& sunDirection,
                                   const Vector3& sunColor, int size) {
    // The direction through a face at (s, t), each in -1..1 across and down the face.
    static const std::array<Vector3 (*)(float, float), 6> kFaces = {[](float s, float t) { return Vector3{1, -t, -s}; },
                                                                    [](float s, float t) { return Vector3{-1, -t, s}; },
                                                                    [](float s, float t) { return Vector3{s, 1, t}; },
                                                                    [](float s, float t) { return Vector3{s, -1, -t}; },
                                                                    [](float s, float t) { return Vector3{s, -t, 1}; },
                                                                    [](float s, float t) { return Vector3{-s, -t, -1}; }};
    // A face number out of range takes the nearest face, so the table is not read past its ends.
    const auto direction = kFaces[static_cast<size_t>(std::clamp(face, 0, 5))];
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    uint8_t* p = pixels.data();
    for (int row = 0; row < size; ++row)
        for (int col = 0; col < size; ++col) {
            // Texel centre in -1..1 across (s) and down (t) the face, to its direction.
            const float s = (static_cast<float>(col) + 0.5f) * 2.0f / static_cast<float>(size) - 1.0f;
            // With size 128 the centres run from -0.992 to 0.992.
            const float t = (static_cast<float>(row) + 0.5f) * 2.0f / static_cast<float>(size) - 1.0f;
            // The table's vectors reach the cube's surface and are up to 1.73 long, while the look
            // needs a unit direction.
            const Vector3 c = look.colour(glm::normalize(direction(s, t)), sunDirection, sunColor);
            for (int k = 0; k < 3; ++k)
                *p++ = static_cast<uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
            *p++ = 255;
        }
    return pixels;
}

}  // namespace br
