/*
 * Checks three parts of the drawn scene through plain function calls, with no renderer: figure
 * poses, particles and sky colours. Poses are judged by where a foot or head lands, particles by
 * their position and alpha, and the sky by the colour returned for chosen view directions. Each
 * test builds its own input.
 */
#include <gtest/gtest.h>

#include "art/FigurePose.h"
#include "art/ParticleField.h"
#include "art/SkyLook.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"

namespace br {
namespace {

TEST(FigurePose, SittingBendsTheLegsForwardAndWalkingSwingsThem) {
    const FigurePoseResult sit = FigurePose::evaluate(FigureAction::Sitting, 0);
    ModelPart leg;
    leg.role = PartRole::LeftLeg;
    leg.pivot = {0, 0.9f, 0};
    // The foot (below the hip) ends up in front of it.
    const Vector3 foot = Vector3(sit.partTransform(leg) * Vector4(0, 0.05f, 0, 1));
    // The foot hangs 0.85 below the hip, so a thigh turned 90 degrees forward carries it about
    // 0.85 ahead, clear of the limit.
    EXPECT_GT(foot.z, 0.6f);
    const FigurePoseResult a = FigurePose::evaluate(FigureAction::Walking, 0.1f);
    EXPECT_NE(a.leftLeg, 0);
    EXPECT_FLOAT_EQ(a.leftLeg, -a.rightLeg);
    const FigurePoseResult lying = FigurePose::evaluate(FigureAction::Lying, 0);
    // The head is moved by the root alone, so lying down must show there and not just in the
    // limbs.
    const Vector3 head = Vector3(lying.root * Vector4(0, 1.7f, 0, 1));
    EXPECT_LT(head.y, 0.5f);
}

TEST(ParticleField, WeatherSurroundsTheViewerWhereverTheEffectSits) {
    std::vector<ParticleVertex> out;
    // The viewer stands hundreds of units from the rain's emitter at x = 0, z = 0, so drops placed
    // round the emitter would miss the bounds below.
    const ParticleField::View view{{500, 2, 800}, {1, 0, 0}, {0, 1, 0}};
    ParticleField::build("rain", {0, 12, 0}, 3.0f, 1, view, 7, out);
    ASSERT_FALSE(out.empty());
    for (const ParticleVertex& v : out) {
        EXPECT_NEAR(v.position.x, 500, 20);
        EXPECT_NEAR(v.position.z, 800, 20);
    }
    EXPECT_TRUE(ParticleField::isWeather("snow"));
    EXPECT_FALSE(ParticleField::isWeather("checkpoint"));
    // A burst comes out of its emitter and fades by the end of its run.
    std::vector<ParticleVertex> burst;
    ParticleField::build("checkpoint", {10, 0, 10}, 0.1f, 1.5f, view, 3, burst);
    ASSERT_FALSE(burst.empty());
    EXPECT_NEAR(burst.front().position.x, 10, 3);
    std::vector<ParticleVertex> late;
    // Time and length are equal here, which is the end of the run. An empty result passes too;
    // particles still listed must have zero alpha.
    ParticleField::build("checkpoint", {10, 0, 10}, 1.5f, 1.5f, view, 3, late);
    for (const ParticleVertex& v : late)
        EXPECT_EQ(v.color[3], 0);
}

TEST(SkyLook, TheWeatherColoursTheSky) {
    const SkyLook clear = SkyLook::make({1, 1, 1, 1}, SkyWeather::Clear);
    EXPECT_GT(clear.zenith.z, clear.zenith.x);  // blue
    const SkyLook grey = SkyLook::make({0.4f, 0.45f, 0.5f, 1}, SkyWeather::Rain);
    EXPECT_LT(grey.zenith.z, 0.5f);
    EXPECT_GT(grey.horizon.x, grey.zenith.x);  // paler towards the horizon
}

TEST(SkyLook, EachDirectionGetsItsBandOfSkyAndTheSunShinesOnlyRoundItself) {
    const SkyLook look = SkyLook::make({1, 1, 1, 1}, SkyWeather::Clear);
    const Vector3 sun = glm::normalize(Vector3{1, 0.3f, 0});
    const Vector3 white{1, 1, 1};
    auto near = [](const Vector3& a, const Vector3& b) { return glm::length(a - b) < 0.01f; };
    EXPECT_TRUE(near(look.colour({0, 1, 0}, sun, white), look.zenith));
    // Looks directly away from the sun's side, so that its glow does not tint the horizon colour.
    EXPECT_TRUE(near(look.colour({-1, 0, 0}, sun, white), look.horizon));
    EXPECT_TRUE(near(look.colour({0, -1, 0}, sun, white), look.ground));
    // Between horizon and zenith the colour lies between them.
    const Vector3 mid = look.colour(glm::normalize(Vector3{0, 1, -1}), sun, white);
    EXPECT_GT(mid.z, std::min(look.zenith.z, look.horizon.z) - 1e-4f);
    EXPECT_LT(mid.x, std::max(look.zenith.x, look.horizon.x) + 1e-4f);
    // Looking into the sun it blazes; a few degrees off, the disc is gone but the glow is there.
    const Vector3 at = look.colour(sun, sun, white);
    EXPECT_GT(at.x, 1.0f);
    // A sideways shift of 0.15 on a unit vector turns it by about 8.5 degrees.
    const Vector3 off = glm::normalize(sun + Vector3{0, 0, 0.15f});
    // As high as off but turned half round, so both lie in the same band of sky and only their
    // distance from the sun differs.
    const Vector3 away{-off.x, off.y, -off.z};
    EXPECT_LT(look.colour(off, sun, white).x, at.x - 1.0f);
    EXPECT_GT(look.colour(off, sun, white).x, look.colour(away, sun, white).x);
    // Haze hides the sun.
    SkyLook hazy = look;
    hazy.haze = 1;
    // A black sun adds no light, so the right side is the bare sky in that direction; full haze
    // must match it.
    EXPECT_TRUE(near(hazy.colour(sun, sun, white), look.colour(sun, sun, {0, 0, 0})));
}

}  // namespace
}  // namespace br
