#include "art/StreetModels.h"

#include <array>
#include <cstdint>
#include <string>

#include "art/MeshBuilder.h"

namespace br {
namespace {

template <typename Make>
Model single(const Make& make) {
    Model m;
    m.parts.push_back({});
    MeshBuilder b(m.parts.back().mesh);
    make(b);
    m.parts.back().mesh.updateBounds();
    return m;
}

// A flat triangle in the XY plane at depth z, its front towards +Z (corners counter-clockwise
// seen from the front) or towards -Z.
void flatTriangle(MeshBuilder& b, Vector2 p, Vector2 q, Vector2 r, float z, bool front) {
    const Vector3 a{p.x, p.y, z}, c{q.x, q.y, z}, d{r.x, r.y, z};
    if (front)
        b.triangle(a, c, d);
    else
        b.triangle(a, d, c);
}

// An upward triangle (apex at the top) of half-width `half` and height `h` over `base`, facing
// +Z or -Z at depth z.
void upTriangle(MeshBuilder& b, Vector2 base, float half, float h, float z, bool front) {
    flatTriangle(b, {base.x - half, base.y}, {base.x + half, base.y}, {base.x, base.y + h}, z, front);
}

// Segments a..g of a seven-segment digit, bit 0 = a (top), clockwise, g the middle bar.
constexpr std::array<uint8_t, 10> kDigitSegments{0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// A digit `w` wide and `h` tall, its centre at (x, y) on a face at depth z, read from +Z (`facing`
// 1) or from -Z (-1: drawn mirrored in x, so it reads the right way round from behind).
void digit(MeshBuilder& b, int value, float x, float y, float z, float w, float h, float facing) {
    const uint8_t on = kDigitSegments[static_cast<size_t>(value % 10)];
    const float t = w * 0.22f, hw = w * 0.5f * facing, hh = h * 0.5f;
    const std::array<std::pair<Vector3, Vector3>, 7> segments{{
        {{x, y + hh, z}, {w, t, 0.02f}},               // a
        {{x + hw, y + hh * 0.5f, z}, {t, hh, 0.02f}},  // b
        {{x + hw, y - hh * 0.5f, z}, {t, hh, 0.02f}},  // c
        {{x, y - hh, z}, {w, t, 0.02f}},               // d
        {{x - hw, y - hh * 0.5f, z}, {t, hh, 0.02f}},  // e
        {{x - hw, y + hh * 0.5f, z}, {t, hh, 0.02f}},  // f
        {{x, y, z}, {w, t, 0.02f}},                    // g
    }};
    for (size_t s = 0; s < segments.size(); ++s)
        if (on & (1u << s)) b.box(segments[s].first, segments[s].second);
}

void wheelAt(MeshBuilder& b, float x, float z, float diameter) {
    b.setColor(hex(0x1B1B1B));
    b.box({x, diameter * 0.5f, z}, {0.22f, diameter, diameter * 0.9f});
    b.setColor(hex(0x9AA0A6));
    b.box({x + (x > 0 ? 0.06f : -0.06f), diameter * 0.5f, z}, {0.12f, diameter * 0.5f, diameter * 0.45f});
}

// The shape of a parked car, metres: body length, width and height to the waist, and the glass-
// house's length, rear overhang behind the centre and height.
struct CarShape {
    float length, width, waist, cabinLength, cabinBack, cabinHeight;
    bool boxy;  // a van's cabin runs nearly to the front
};

constexpr std::array<CarShape, 4> kCarShapes{{
    {3.9f, 1.75f, 0.95f, 2.1f, -1.55f, 0.55f, false},  // hatchback
    {4.6f, 1.8f, 0.9f, 2.3f, -1.3f, 0.5f, false},      // saloon
    {4.8f, 1.95f, 1.15f, 3.7f, -2.35f, 0.85f, true},   // van
    {4.7f, 1.8f, 0.92f, 2.9f, -2.2f, 0.52f, false},    // estate
}};

}  // namespace

Model StreetModels::kerb() {
    return single([](MeshBuilder& b) {
        // The parking lane sits at the road's own height (its slab lies 0.03 m up; a fifth of
        // the kerb's 0.15 m).
        b.setColor(hex(0x4A4C50));
        b.plane({0.23f, 0.2f, 0}, 0.46f, 1.0f);
        b.setColor(hex(0xC9C6BE));
        b.box({0.48f, 0.5f, 0}, {0.04f, 1.0f, 1.0f});
        b.setColor(hex(0xA9A49A), true);
        b.box({0.75f, 0.43f, 0}, {0.5f, 0.86f, 1.0f});
    });
}

Model StreetModels::verge() {
    return single([](MeshBuilder& b) {
        b.setColor(hex(0xFFFFFF), true);
        b.plane({0.5f, 0.02f, 0}, 1.0f, 1.0f);
    });
}

Model StreetModels::marking() {
    return single([](MeshBuilder& b) {
        b.setColor(hex(0xFFFFFF), true);
        // Over the road's slab (0.03 m up), under nothing a bus carries.
        b.plane({0, 0.045f, 0}, 1.0f, 1.0f);
    });
}

Model StreetModels::crossing() {
    return single([](MeshBuilder& b) {
        constexpr int kStripes = 9;
        b.setColor(hex(0xF4F4F0), true);
        for (int i = 0; i < kStripes; ++i) {
            const float x = -0.5f + (static_cast<float>(i) + 0.5f) / kStripes;
            b.plane({x, 0.05f, 0}, 0.55f / kStripes, 1.0f);
        }
    });
}

Model StreetModels::car(int variant) {
    const CarShape s = kCarShapes[static_cast<size_t>(variant < 0 ? -variant : variant) % kCarShapes.size()];
    return single([s](MeshBuilder& b) {
        const float wheel = 0.62f, clearance = 0.2f;
        // The body (painted), the glasshouse over it and a roof.
        b.setColor(hex(0xFFFFFF), true);
        b.box({0, clearance + (s.waist - clearance) * 0.5f + 0.15f, 0},
              {s.width, s.waist - clearance, s.length});
        const float cabinMid = s.cabinBack + s.cabinLength * 0.5f;
        const float cabinBottom = s.waist + 0.15f;
        b.setColor(hex(0x22303A));
        b.box({0, cabinBottom + s.cabinHeight * 0.5f, cabinMid},
              {s.width - 0.12f, s.cabinHeight, s.cabinLength});
        b.setColor(hex(0xFFFFFF), true);
        b.box({0, cabinBottom + s.cabinHeight + 0.04f, cabinMid + (s.boxy ? 0.1f : -0.05f)},
              {s.width - 0.1f, 0.08f, s.cabinLength - (s.boxy ? 0.0f : 0.2f)});
        // Bumpers, lamps at the front (+Z) and the back.
        const float hz = s.length * 0.5f, bumperY = clearance + 0.25f;
        b.setColor(hex(0x2B2B2B));
        b.box({0, bumperY, hz}, {s.width + 0.02f, 0.18f, 0.1f});
        b.box({0, bumperY, -hz}, {s.width + 0.02f, 0.18f, 0.1f});
        for (float x : {-s.width * 0.36f, s.width * 0.36f}) {
            b.setColor(hex(0xFFF6D8));
            b.box({x, s.waist - 0.05f, hz + 0.01f}, {0.34f, 0.14f, 0.04f});
            b.setColor(hex(0xC0262D));
            b.box({x, s.waist - 0.05f, -hz - 0.01f}, {0.3f, 0.14f, 0.04f});
        }
        const float axle = s.length * 0.5f - 0.75f;
        for (float x : {-s.width * 0.5f + 0.08f, s.width * 0.5f - 0.08f})
            for (float z : {-axle, axle})
                wheelAt(b, x, z, wheel);
    });
}

Model StreetModels::roadSign(int variant) {
    return single([variant](MeshBuilder& b) {
        b.setColor(hex(0x8C959C));
        b.cylinder({0, 0, 0}, 0.08f, 2.1f, 6);
        const float z = 0.05f, boardY = 1.9f;
        if (variant == 3) {
            // Bus stop ahead: a blue square with a white bus.
            b.setColor(hex(0x1F5FB0), true);
            b.box({0, boardY + 0.4f, 0}, {0.8f, 0.8f, 0.06f});
            b.setColor(hex(0xFFFFFF));
            for (float face : {z, -z}) {
                b.box({0, boardY + 0.45f, face}, {0.56f, 0.26f, 0.02f});
                b.box({-0.16f, boardY + 0.28f, face}, {0.1f, 0.1f, 0.02f});
                b.box({0.16f, boardY + 0.28f, face}, {0.1f, 0.1f, 0.02f});
            }
            return;
        }
        // A red-edged white triangle; its back is the plain grey of the board.
        const Vector2 base{0, boardY};
        b.setColor(hex(0xC62828));
        upTriangle(b, base, 0.5f, 0.86f, z, true);
        b.setColor(hex(0x7A8288));
        upTriangle(b, base, 0.5f, 0.86f, -0.01f, false);
        b.setColor(hex(0xFAFAFA));
        upTriangle(b, {0, boardY + 0.1f}, 0.34f, 0.58f, z + 0.005f, true);
        b.setColor(hex(0x1A1A1A));
        if (variant == 1 || variant == 2) {
            // The bend: a bar up and a head leaning the way the road turns.
            const float lean = variant == 1 ? -1.0f : 1.0f;
            b.box({0, boardY + 0.3f, z + 0.01f}, {0.06f, 0.26f, 0.01f});
            flatTriangle(b, {0, boardY + 0.56f}, {lean * 0.14f, boardY + 0.4f}, {0, boardY + 0.36f},
                         z + 0.012f, lean < 0);
        } else {
            b.box({0, boardY + 0.36f, z + 0.01f}, {0.06f, 0.22f, 0.01f});
            b.box({0, boardY + 0.2f, z + 0.01f}, {0.06f, 0.06f, 0.01f});
        }
    });
}

Model StreetModels::crossingPost() {
    return single([](MeshBuilder& b) {
        // Bands up the pole, black at the foot, so it shows against the pavement and the walls.
        constexpr int kBands = 6;
        constexpr float kBand = 0.42f;
        for (int i = 0; i < kBands; ++i) {
            b.setColor(i % 2 ? hex(0xF2F2EE) : hex(0x1A1A1A));
            b.cylinder({0, kBand * static_cast<float>(i), 0}, 0.12f, kBand, 6, i == 0 || i == kBands - 1);
        }
        // The lamp: an amber globe over the top band.
        b.setColor(hex(0xF5A623));
        b.sphere({0, kBand * kBands + 0.22f + 0.01f, 0}, 0.22f, 5, 8);
    });
}

Model StreetModels::stopSign(int number) {
    return single([number](MeshBuilder& b) {
        b.setColor(hex(0x8C959C));
        b.cylinder({0, 0, 0}, 0.09f, 3.2f, 6);
        const float boardY = 2.55f, depth = 0.06f;
        b.setColor(hex(0x1F5FB0), true);
        b.box({0, boardY, 0}, {0.8f, 1.1f, depth});
        for (float face : {depth * 0.5f + 0.01f, -depth * 0.5f - 0.01f}) {
            // A bus across the top of the board.
            b.setColor(hex(0xFFFFFF));
            b.box({0, boardY + 0.33f, face}, {0.6f, 0.24f, 0.02f});
            b.setColor(hex(0x1F5FB0));
            b.box({0.05f, boardY + 0.37f, face + (face > 0 ? 0.005f : -0.005f)}, {0.4f, 0.08f, 0.02f});
            if (number <= 0) {
                // The end of the line: a chequered panel.
                for (int r = 0; r < 3; ++r)
                    for (int c = 0; c < 4; ++c) {
                        b.setColor((r + c) % 2 ? hex(0x111111) : hex(0xFFFFFF));
                        b.box({-0.24f + 0.16f * static_cast<float>(c),
                               boardY - 0.33f + 0.16f * static_cast<float>(r), face},
                              {0.16f, 0.16f, 0.02f});
                    }
                continue;
            }
            b.setColor(hex(0xFFFFFF));
            const std::string text = std::to_string(number % 100);
            const float w = text.size() > 1 ? 0.2f : 0.28f, gap = 0.1f, facing = face > 0 ? 1.0f : -1.0f;
            const float span =
                static_cast<float>(text.size()) * w + static_cast<float>(text.size() - 1) * gap;
            for (size_t i = 0; i < text.size(); ++i) {
                const float x = -span * 0.5f + w * 0.5f + static_cast<float>(i) * (w + gap);
                digit(b, text[i] - '0', x * facing, boardY - 0.17f, face, w, 0.5f, facing);
            }
        }
    });
}

}  // namespace br
