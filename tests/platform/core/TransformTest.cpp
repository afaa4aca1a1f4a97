/*
 * Checks the rotation, hierarchy and scalar maths conventions that scene code builds on: y is up,
 * z is forward and angles are in degrees. The Quat tests fix the turning directions and the axis
 * order, and the transform tests then use both to work out where parented, moved and orbiting
 * objects must end up. Expected positions are worked out by hand.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

using br::Quaternion;
using br::Vector3;
namespace Quat = br::Quat;
namespace Mathf = br::Mathf;

namespace {

// Compares axis by axis without stopping at the first miss, so one failure shows which components
// are off.
void expectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(Transform, PositiveYawTurnsForwardTowardsRight) {
    expectNear(Quat::euler(0, 90, 0) * br::Vec3::forward, br::Vec3::right);
    // Positive pitch looks down; positive roll tips up towards the left.
    expectNear(Quat::euler(90, 0, 0) * br::Vec3::forward, {0, -1, 0});
    expectNear(Quat::euler(0, 0, 90) * br::Vec3::right, br::Vec3::up);
}

TEST(Transform, EulerAnglesApplyZThenXThenY) {
    Quaternion q = Quat::euler(30, 40, 50);
    // The rightmost factor acts first on a vector: roll by 50, then pitch by 30, then yaw by 40.
    Quaternion manual = Quat::angleAxis(40, br::Vec3::up) * Quat::angleAxis(30, br::Vec3::right) *
                        Quat::angleAxis(50, br::Vec3::forward);
    EXPECT_LT(Quat::angle(q, manual), 1e-3f);
}

struct EulerCase {
    Vector3 in;
    Vector3 out;
};

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, ReadsBackInZeroTo360) {
    // The comparison does not wrap, so 359.999 read back for an expected 0 would fail. The
    // tolerance is wider because the values are degrees that went through a quaternion and back.
    expectNear(Quat::eulerAngles(Quat::euler(GetParam().in)), GetParam().out, 2e-3f);
}

// Angles outside the range come back wrapped, so -90 reads as 270 and 370 as 10. The last case has
// a twin, (135, 0, 270), which is the same rotation; the pitch of 45 must be the one returned.
INSTANTIATE_TEST_SUITE_P(Cases, EulerRoundTrip,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}},
                                           EulerCase{{10, 20, 30}, {10, 20, 30}},
                                           EulerCase{{0, -90, 0}, {0, 270, 0}},
                                           EulerCase{{-10, 370, 0}, {350, 10, 0}},
                                           EulerCase{{45, 180, 90}, {45, 180, 90}}));

TEST(Transform, ChildWorldPoseComposesThroughTheParent) {
    br::Engine engine;
    auto& bus = engine.createObject("bus");
    auto& seat = engine.createObject("seat", &bus);
    bus.transform().setPosition({10, 0, 0});
    bus.transform().setEulerAngles({0, 90, 0});
    seat.transform().setLocalPosition({0, 1, 2});  // two metres ahead of the bus, one up
    // A yaw of 90 turns local z into world x, so (0, 1, 2) becomes (2, 1, 0), and adding the bus's
    // position gives (12, 1, 0).
    expectNear(seat.transform().position(), {12, 1, 0});
    expectNear(seat.transform().forward(), br::Vec3::right);
    expectNear(bus.transform().inverseTransformPoint({12, 1, 0}), {0, 1, 2});

    // This sets a world position. The offset from the bus is (0, 0, -3), and the turned bus has
    // its right side along -z, hence local x = 3.
    seat.transform().setPosition({10, 0, -3});
    expectNear(seat.transform().localPosition(), {3, 0, 0});
}

TEST(Transform, ReparentingKeepsTheWorldPose) {
    br::Engine engine;
    auto& a = engine.createObject("a");
    auto& b = engine.createObject("b");
    a.transform().setPosition({1, 2, 3});
    b.transform().setPosition({5, 0, 0});
    b.transform().setEulerAngles({0, 45, 0});
    a.setParent(&b);
    expectNear(a.transform().position(), {1, 2, 3});
    // Only the broken link is checked here, not where the object ends up.
    a.setParent(nullptr, false);
    EXPECT_EQ(a.parent(), nullptr);
}

TEST(Transform, LookAtAndRotateAround) {
    br::Engine engine;
    auto& cam = engine.createObject("cam");
    cam.transform().setPosition({0, 0, -10});
    cam.transform().lookAt({10, 0, -10});
    expectNear(cam.transform().forward(), br::Vec3::right);
    expectNear(cam.transform().up(), br::Vec3::up);

    // The orbit turns the object as well as moving it: forward was +x and becomes -z.
    cam.transform().rotateAround({0, 0, 0}, br::Vec3::up, 90);  // orbit a quarter turn clockwise from above
    expectNear(cam.transform().position(), {-10, 0, 0});
    expectNear(cam.transform().forward(), {0, 0, -1});
}

TEST(Maths, Helpers) {
    // The result is 350 + 10 and is not wrapped back to 0.
    EXPECT_FLOAT_EQ(Mathf::lerpAngle(350, 10, 0.5f), 360);  // the short way, through 0
    EXPECT_FLOAT_EQ(Mathf::lerp(0, 10, 2), 10);             // factor clamped
    EXPECT_FLOAT_EQ(Mathf::lerp(0, 10, -1), 0);
    EXPECT_FLOAT_EQ(Mathf::moveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::moveTowards(9, 10, 3), 10);
    EXPECT_FLOAT_EQ(Mathf::deltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Mathf::clamp(5.0f, 0.0f, 1.0f), 1.0f);
    expectNear(br::Vec3::moveTowards({0, 0, 0}, {10, 0, 0}, 4), {4, 0, 0});
    EXPECT_LT(Quat::angle(Quat::slerp(Quat::euler(0, 0, 0), Quat::euler(0, 90, 0), 5), Quat::euler(0, 90, 0)),
              1e-3f);
}

TEST(Maths, RoundingSendsHalvesToTheEvenNeighbour) {
    // Ordinary rounding away from zero would give 1 for 0.5 and 3 for 2.5. The last two cases are
    // not halves and go to the nearest integer.
    const std::pair<float, int> cases[] = {{0.5f, 0},  {1.5f, 2},   {2.5f, 2}, {3.5f, 4},
                                           {-0.5f, 0}, {-1.5f, -2}, {2.4f, 2}, {2.6f, 3}};
    for (auto [in, out] : cases)
        EXPECT_EQ(Mathf::roundToInt(in), out) << in;
}
