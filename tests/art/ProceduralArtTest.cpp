#include <gtest/gtest.h>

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
