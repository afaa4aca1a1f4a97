/*
 * Compares ButtonFace::paint, which flattens a stack of layers into one picture, with the same
 * layers blended singly over a background. The reference blend takes its edges from
 * ButtonFace::coverage, so the second test pins that function down at hand-picked points.
 * Positions have y going up, while picture rows count from the top.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "backends/gl/ui/ButtonFace.h"

namespace br {
namespace {

// One channel of `layers` blended one by one over a background of `background`, as the canvas
// draws them, at the pixel whose centre is `p`.
Vector4 drawnOneByOne(const std::vector<ButtonFace::Layer>& layers, const Vector2& p, const Vector3& background) {
    Vector3 c = background;
    for (const ButtonFace::Layer& l : layers) {
        // Alpha is rounded to 8-bit steps before blending: 0.12 * 255 = 30.6 becomes 31, or about
        // 0.1216.
        const float q = [](float v) { return std::round(v * 255.0f) / 255.0f; }(l.color.a);
        const float a = q * ButtonFace::coverage(l, p - l.centre);
        c = Vector3{l.color.r, l.color.g, l.color.b} * a + c * (1 - a);
    }
    return {c, 1};
}

TEST(ButtonFace, ThePaintedPictureBlendsAsTheLayersDrawnOneByOne) {
    // A button's shadow, face and highlight, off whole pixels.
    const Vector2 at{100.25f, 50.5f};
    const std::vector<ButtonFace::Layer> layers{
        {at + Vector2{0, -3}, {45, 35}, 12, 0, {0, 0, 0, 0.3f}},
        {at, {45, 35}, 12, 0, {0.2f, 0.45f, 0.9f, 1}},
        {at + Vector2{0, 17.5f}, {39, 15.75f}, 12, 0, {1, 1, 1, 0.12f}},
    };
    Vector2 origin;
    const Pixmap picture = ButtonFace::paint(layers, origin);
    ASSERT_FALSE(picture.empty());
    // Every layer's soft edge fits in the picture.
    EXPECT_LE(origin.x, at.x - 46);
    // The shadow sits 3 lower than the face and so sets the bottom edge: 50.5 - 3 - 36 = 11.5,
    // where 36 is the half height 35 plus 1 for the soft edge.
    EXPECT_LE(origin.y, at.y - 3 - 36);
    EXPECT_GE(origin.x + static_cast<float>(picture.width), at.x + 46);
    EXPECT_GE(origin.y + static_cast<float>(picture.height), at.y + 36);
    // Black shows colour times alpha alone, and white adds what the alpha lets through, so an
    // error in either one shows up.
    for (const Vector3 background : {Vector3{0, 0, 0}, Vector3{1, 1, 1}, Vector3{0.8f, 0.3f, 0.1f}})
        for (int row = 0; row < picture.height; row += 3)
            for (int x = 0; x < picture.width; x += 3) {
                // The row is flipped and the half steps reach the pixel's centre: in a picture 80
                // high, row 0 lies 79.5 above the origin.
                const Vector2 p = origin + Vector2{x + 0.5f, picture.height - 1 - row + 0.5f};
                const uint8_t* t = picture.at(x, row);
                const float a = t[3] / 255.0f;
                const Vector4 want = drawnOneByOne(layers, p, background);
                for (int ch = 0; ch < 3; ++ch) {
                    // The picture's colour is not yet multiplied by its alpha, so that happens
                    // here. The tolerance leaves room for 8-bit rounding.
                    const float got = t[ch] / 255.0f * a + background[ch] * (1 - a);
                    ASSERT_NEAR(got, want[ch], 2.5f / 255) << "pixel " << x << "," << row << " channel " << ch;
                }
            }
}

TEST(ButtonFace, CoverageIsFullInsideNoneOutsideAndRoundAtTheCorners) {
    const ButtonFace::Layer face{{0, 0}, {40, 20}, 10, 0, {1, 1, 1, 1}};
    const ButtonFace::Layer rim{{0, 0}, {40, 20}, 10, 2, {1, 1, 1, 1}};
    struct Case {
        const ButtonFace::Layer* layer;
        Vector2 local;
        float cover;
    };
    // The corner circle is centred at (30, 10) with radius 10. The point (39.5, 19.5) is about
    // 13.4 away from it, hence uncovered though inside the rectangle. The rim covers 2 inwards
    // from the edge at 40, so 39.5 is on it and 36 is not.
    for (const Case& c : {Case{&face, {0, 0}, 1}, Case{&face, {39.5f, 0}, 1}, Case{&face, {41.5f, 0}, 0},
                          Case{&face, {39.5f, 19.5f}, 0}, Case{&face, {30, 10}, 1},
                          Case{&rim, {0, 0}, 0}, Case{&rim, {39.5f, 0}, 1}, Case{&rim, {36, 0}, 0}})
        EXPECT_NEAR(ButtonFace::coverage(*c.layer, c.local), c.cover, 1e-3f)
            << "at " << c.local.x << "," << c.local.y << (c.layer == &rim ? " of the rim" : "");
}

}  // namespace
}  // namespace br
