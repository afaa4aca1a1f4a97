#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "art/SpriteFactory.h"
#include "art/TextureFactory.h"

namespace br {
namespace {

TEST(TextureFactory, TexturesTileWithoutASeam) {
    // The last column must run on into the first: compare the jump across the wrap with the
    // texture's usual step between neighbours.
    for (const char* name : {"grass", "sand", "asphalt", "waves", "concrete", "dirt", "snow"}) {
        const Pixmap t = TextureFactory::make(name);
        ASSERT_EQ(t.width, TextureFactory::kSize) << name;
        double wrap = 0, inside = 0;
        for (int y = 0; y < t.height; ++y) {
            wrap += std::abs(t.at(0, y)[1] - t.at(t.width - 1, y)[1]);
            inside += std::abs(t.at(t.width / 2, y)[1] - t.at(t.width / 2 - 1, y)[1]);
        }
        EXPECT_LT(wrap, inside * 3 + t.height * 2) << name << " shows a seam where it repeats";
    }
}

TEST(TextureFactory, CutOutTexturesHaveHolesAndSolidOnesNone) {
    auto transparentShare = [](const Pixmap& t) {
        int clear = 0;
        for (size_t i = 3; i < t.rgba.size(); i += 4)
            clear += t.rgba[i] < 128;
        return static_cast<double>(clear) / static_cast<double>(t.rgba.size() / 4);
    };
    EXPECT_NEAR(transparentShare(TextureFactory::make("dashes")), 0.5, 0.05);
    EXPECT_GT(transparentShare(TextureFactory::make("zone")), 0.2);
    EXPECT_EQ(transparentShare(TextureFactory::make("asphalt")), 0.0);
    EXPECT_EQ(transparentShare(TextureFactory::make("no-such-texture")), 0.0);
    EXPECT_FALSE(TextureFactory::knows("no-such-texture"));
    // No name at all is no texture either, not an empty slot of the table.
    EXPECT_FALSE(TextureFactory::knows(""));
    EXPECT_EQ(TextureFactory::make("").width, TextureFactory::make("no-such-texture").width);
}

TEST(Pixmap, HalfSizeAveragesEachTwoByTwoBlock) {
    struct Case {
        int w, h, halfW, halfH;
    };
    // Even sides, odd sides (the last row or column repeats), and sides of one texel.
    for (const Case c : {Case{4, 4, 2, 2}, Case{5, 3, 2, 1}, Case{1, 8, 1, 4}, Case{8, 1, 4, 1}, Case{1, 1, 1, 1}}) {
        Pixmap p(c.w, c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                uint8_t* t = p.at(x, y);
                t[0] = static_cast<uint8_t>(x * 40);
                t[1] = static_cast<uint8_t>(y * 30);
                t[2] = static_cast<uint8_t>((x + y) % 2 ? 255 : 0);
                t[3] = static_cast<uint8_t>(x == 0 ? 0 : 255);
            }
        const Pixmap half = halfSize(p.width, p.height, p.rgba.data());
        ASSERT_EQ(half.width, c.halfW) << c.w << "x" << c.h;
        ASSERT_EQ(half.height, c.halfH) << c.w << "x" << c.h;
        for (int y = 0; y < half.height; ++y)
            for (int x = 0; x < half.width; ++x)
                for (int k = 0; k < 4; ++k) {
                    const int x0 = std::min(2 * x, c.w - 1), x1 = std::min(2 * x + 1, c.w - 1);
                    const int y0 = std::min(2 * y, c.h - 1), y1 = std::min(2 * y + 1, c.h - 1);
                    const int sum = p.at(x0, y0)[k] + p.at(x1, y0)[k] + p.at(x0, y1)[k] + p.at(x1, y1)[k];
                    EXPECT_EQ(half.at(x, y)[k], (sum + 2) / 4) << c.w << "x" << c.h << " at " << x << "," << y;
                }
    }
}

TEST(Pixmap, MipChainOfATextureKeepsItsColourAndItsHoles) {
    // Far away a texture must look as it does near: the same mean colour, and a cut-out one
    // still half clear, down to its last 1 x 1 level.
    for (const char* name : {"grass", "dashes"}) {
        Pixmap level = TextureFactory::make(name);
        auto mean = [](const Pixmap& p, int k) {
            double sum = 0;
            for (size_t i = static_cast<size_t>(k); i < p.rgba.size(); i += 4)
                sum += p.rgba[i];
            return sum / static_cast<double>(p.rgba.size() / 4);
        };
        const double green = mean(level, 1), alpha = mean(level, 3);
        int levels = 1;
        while (level.width > 1 || level.height > 1) {
            level = halfSize(level.width, level.height, level.rgba.data());
            ++levels;
            EXPECT_NEAR(mean(level, 1), green, 1.5) << name << " level " << levels;
            EXPECT_NEAR(mean(level, 3), alpha, 1.5) << name << " level " << levels;
        }
        EXPECT_EQ(levels, 9) << name;  // 256, 128, ... 1
    }
}

TEST(SpriteFactory, SpriteNamesPickTheirPicture) {
    struct Case {
        const char* name;
        SpriteShape shape;
    };
    const Case cases[] = {{"steeringwheel", SpriteShape::SteeringWheel},
                          {"SteeringWheel", SpriteShape::SteeringWheel},
                          {"btn_brake", SpriteShape::Brake},
                          {"icon-pause", SpriteShape::Pause},
                          {"needle", SpriteShape::Needle},
                          {"speedometer", SpriteShape::Dial},
                          {"left", SpriteShape::ArrowLeft},
                          {"fastforward", SpriteShape::FastForward},
                          {"race", SpriteShape::Pedal},
                          {"lock", SpriteShape::Lock},
                          {"star_full", SpriteShape::Star},
                          {"whatever", SpriteShape::Plain}};
    for (const Case& c : cases)
        EXPECT_EQ(SpriteFactory::shapeFor(c.name), c.shape) << c.name;
}

TEST(SpriteFactory, PicturesHaveAShapeOnAClearGround) {
    for (SpriteShape s : {SpriteShape::SteeringWheel, SpriteShape::Needle, SpriteShape::Pause,
                          SpriteShape::Star, SpriteShape::Reverse, SpriteShape::Sound}) {
        const Pixmap p = SpriteFactory::make(s);
        int solid = 0;
        for (size_t i = 3; i < p.rgba.size(); i += 4)
            solid += p.rgba[i] > 200;
        const double share = static_cast<double>(solid) / static_cast<double>(p.rgba.size() / 4);
        EXPECT_GT(share, 0.02) << static_cast<int>(s) << " drew nothing";
        EXPECT_LT(share, 0.8) << static_cast<int>(s) << " fills its square";
        EXPECT_LT(p.at(0, 0)[3], 10) << static_cast<int>(s) << " must leave its corners clear";
    }
    // The needle points up from the centre, so turning the image sweeps it round the dial.
    const Pixmap needle = SpriteFactory::make(SpriteShape::Needle);
    EXPECT_GT(needle.at(SpriteFactory::kSize / 2, SpriteFactory::kSize / 8)[3], 128);
    EXPECT_LT(needle.at(SpriteFactory::kSize / 2, SpriteFactory::kSize * 7 / 8)[3], 10);
}

}  // namespace
}  // namespace br

namespace br {
namespace {

// The installed app's icon: opaque at every size asked for (a launcher shows no holes), the theme
// colour in the corners a round crop cuts away, and the bus in the middle at every size.
TEST(SpriteFactory, TheAppIconIsOpaqueWithTheBusInItsMiddle) {
    for (const int size : {48, 192, 512}) {
        SCOPED_TRACE(size);
        const Pixmap icon = SpriteFactory::appIcon(size);
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        for (size_t i = 3; i < icon.rgba.size(); i += 4)
            ASSERT_EQ(icon.rgba[i], 255) << "pixel " << i / 4;
        const Color corner = icon.get(1, 1);
        const Color theme = SpriteFactory::kAppIconBackground;
        EXPECT_NEAR(corner.r, theme.r, 0.01f);
        EXPECT_NEAR(corner.b, theme.b, 0.01f);
        // The bus's yellow, below its windscreen and between its lights.
        const Color body = icon.get(size / 2, static_cast<int>(static_cast<float>(size) * 0.6f));
        EXPECT_GT(body.r, 0.9f);
        EXPECT_LT(body.b, 0.3f);
    }
}

}  // namespace
}  // namespace br
