#include "art/SkyCube.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace br {
namespace {

// The texel of a face's centre as a colour.
Vector3 centre(const std::vector<uint8_t>& face, int size) {
    const size_t i =
        (static_cast<size_t>(size / 2) * static_cast<size_t>(size) + static_cast<size_t>(size / 2)) * 4;
    return Vector3{face[i], face[i + 1], face[i + 2]} / 255.0f;
}

// Each face of the cube looks the way a GL cube map expects: up is the zenith, down the ground,
// the side the sun is on has its disc.
TEST(SkyCube, EachFaceLooksAlongItsAxis) {
    SkyLook look;
    look.zenith = {0.1f, 0.2f, 0.9f};
    look.horizon = {0.8f, 0.8f, 0.8f};
    look.ground = {0.3f, 0.5f, 0.2f};
    const Vector3 sun{0, 0, 1};  // towards +z
    const Vector3 sunColor{1, 1, 1};
    constexpr int n = 15;  // odd, so a texel sits on each face's centre
    struct Case {
        int face;
        const char* name;
        Vector3 expect;
    };
    const Case cases[] = {
        {2, "+y", look.zenith},
        {3, "-y", look.ground},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> face = SkyCube::face(look, c.face, sun, sunColor, n);
        ASSERT_EQ(face.size(), static_cast<size_t>(n * n * 4));
        const Vector3 got = centre(face, n);
        EXPECT_NEAR(glm::length(got - c.expect), 0, 0.02f);
        EXPECT_EQ(face[3], 255) << "opaque";
    }
    // The sun is at the centre of the +z face and nowhere near the -z one.
    const Vector3 toSun = centre(SkyCube::face(look, 4, sun, sunColor, n), n);
    const Vector3 away = centre(SkyCube::face(look, 5, sun, sunColor, n), n);
    EXPECT_GT(toSun.x + toSun.y + toSun.z, 2.9f);
    EXPECT_NEAR(glm::length(away - look.horizon), 0, 0.02f);
}

}  // namespace
}  // namespace br
