/*
 * Checks FigurePose mostly by where soles and hands end up, not by angles alone. The helpers build
 * a bare limb from a role and a pivot, send one point through partTransform and return it in model
 * space, with the body's own movement included. The tests then cover opposed limbs, how step
 * length and cadence share out the pace, the poses where pace must not matter, and the rise and
 * fall over one cycle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "art/FigureModel.h"
#include "art/FigurePose.h"

namespace br {
namespace {

// Where a point of a limb ends up once posed, model space.
Vector3 posed(const FigurePoseResult& pose, PartRole role, const Vector3& point) {
    const float side = role == PartRole::LeftArm || role == PartRole::LeftLeg ? -1.0f : 1.0f;
    const bool arm = role == PartRole::LeftArm || role == PartRole::RightArm;
    ModelPart part;
    part.role = role;
    part.pivot = arm ? Vector3{side * 0.21f, FigureModel::kShoulderHeight, 0}
                     : Vector3{side * 0.085f, FigureModel::kHipHeight, 0};
    // Points are given for the right-hand limb and mirrored here: a sole at x = 0.085 becomes
    // -0.085 for the left leg, straight below that leg's pivot.
    return Vector3(pose.partTransform(part) * Vector4(point.x * side, point.y, point.z, 1));
}

Vector3 sole(const FigurePoseResult& pose, PartRole leg) {
    return posed(pose, leg, {0.085f, 0, 0});
}

Vector3 hand(const FigurePoseResult& pose, PartRole arm) {
    return posed(pose, arm, {0.21f, 0.8f, 0});
}

TEST(FigurePose, EachFootSwingsAgainstTheOtherAndEachHandAgainstItsFoot) {
    // The cycles avoid 0 and 0.5, where the legs pass each other: the feet would be level there
    // and the strict sign checks below would fail. Two samples lie on each side of the crossing at
    // 0.5.
    for (float speed : {0.5f, 1.4f, 3.2f, 6.0f})
        for (float cycle : {0.1f, 0.3f, 0.6f, 0.85f}) {
            SCOPED_TRACE(testing::Message() << "speed " << speed << " cycle " << cycle);
            const FigurePoseResult p = FigurePose::evaluate(FigureAction::Walking, 3, speed, cycle);
            // In the body's own frame, so the lean and the bob do not count.
            const Matrix4 body = glm::inverse(p.root);
            const auto z = [&](const Vector3& v) { return (body * Vector4(v, 1)).z; };
            const float leftFoot = z(sole(p, PartRole::LeftLeg));
            const float rightFoot = z(sole(p, PartRole::RightLeg));
            const float leftHand = z(hand(p, PartRole::LeftArm));
            const float rightHand = z(hand(p, PartRole::RightArm));
            EXPECT_LT(leftFoot * rightFoot, 0) << "one foot ahead, one behind";
            EXPECT_LT(leftHand * leftFoot, 0) << "the left hand swings against the left foot";
            EXPECT_LT(rightHand * rightFoot, 0);
            EXPECT_FLOAT_EQ(p.leftLeg, -p.rightLeg);
            EXPECT_FLOAT_EQ(p.leftArm, -p.rightArm);
        }
}

TEST(FigurePose, StepsGrowLongerAndQuickerWithSpeedAndStopAtRest) {
    struct Case {
        float speed;
        bool stepping;
    };
    const Case cases[] = {{0, false},   {0.1f, false}, {0.3f, true}, {0.8f, true},
                          {1.4f, true}, {3.2f, true},  {4.5f, true}, {6, true}};
    // The resting cases leave this at its defaults, so the first comparison, at 0.3, is against
    // those. After that each pace is held against the one before it, so the cases must stay in
    // rising order.
    FigurePose::Stride before;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed);
        const FigurePose::Stride s = FigurePose::stride(c.speed);
        if (!c.stepping) {
            EXPECT_EQ(s.stepsPerSecond, 0);
            EXPECT_EQ(s.stepLength, 0);
            EXPECT_EQ(s.legSwing, 0);
            EXPECT_EQ(s.armSwing, 0);
            continue;
        }
        // The steps cover the ground the figure covers: no feet sliding.
        EXPECT_NEAR(s.stepsPerSecond * s.stepLength, c.speed, 1e-4f);
        EXPECT_GE(s.stepsPerSecond, before.stepsPerSecond);
        // Strict, unlike its neighbours: cadence and swings may level off, and then length alone
        // has to take up the extra pace. With 3 steps a second at both 4.5 and 6 m/s, a step would
        // grow from 1.5 m to 2 m.
        EXPECT_GT(s.stepLength, before.stepLength);
        EXPECT_GE(s.legSwing, before.legSwing);
        EXPECT_GE(s.armSwing, before.armSwing);
        EXPECT_LE(s.legSwing, FigurePose::kMaxLegSwing);
        before = s;
    }
    // A stroll reads as one: about two steps a second, under a metre each.
    const FigurePose::Stride walk = FigurePose::stride(FigurePose::kWalkSpeed);
    EXPECT_GT(walk.stepsPerSecond, 1.5f);
    EXPECT_LT(walk.stepsPerSecond, 2.2f);
    EXPECT_GT(walk.stepLength, 0.6f);
    EXPECT_LT(walk.stepLength, 0.9f);
    // Swings wide enough to read from the chase camera.
    EXPECT_GT(walk.legSwing, 20);
}

TEST(FigurePose, AWalkerThatDoesNotMoveStandsAndSittingAndLyingIgnoreThePace) {
    const auto same = [](const FigurePoseResult& a, const FigurePoseResult& b) {
        EXPECT_FLOAT_EQ(a.leftArm, b.leftArm);
        EXPECT_FLOAT_EQ(a.rightArm, b.rightArm);
        EXPECT_FLOAT_EQ(a.leftLeg, b.leftLeg);
        EXPECT_FLOAT_EQ(a.rightLeg, b.rightLeg);
        // Matrix entries that should be zero can carry a little rounding, which EXPECT_FLOAT_EQ
        // would reject because it allows only a few representable steps; a fixed 1e-6 accepts it.
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                EXPECT_NEAR(a.root[i][j], b.root[i][j], 1e-6f);
    };
    const FigurePoseResult standing = FigurePose::evaluate(FigureAction::Standing, 2.5f, 0, 0);
    for (FigureAction a : {FigureAction::Walking, FigureAction::Running})
        same(FigurePose::evaluate(a, 2.5f, 0, 0.4f), standing);
    // A standing figure carried along (a herd aboard the truck) does not walk.
    same(FigurePose::evaluate(FigureAction::Standing, 2.5f, 8, 0.4f), standing);

    // Seated: thighs forward, hands on the lap, lowered onto the seat, whatever the pace.
    FigurePoseResult seated;
    seated.leftLeg = seated.rightLeg = -90;
    seated.leftArm = seated.rightArm = -35;
    seated.root = glm::translate(Matrix4(1.0f), {0, -0.42f, 0});
    for (float speed : {0.0f, 1.4f, 12.0f})
        for (float cycle : {0.0f, 0.37f}) {
            same(FigurePose::evaluate(FigureAction::Sitting, 9, speed, cycle), seated);
            // The reference call differs in its second argument as well, 0 against 9, so that must
            // not show in the lying pose either.
            same(FigurePose::evaluate(FigureAction::Lying, 9, speed, cycle),
                 FigurePose::evaluate(FigureAction::Lying, 0, 0, 0));
        }
}

TEST(FigurePose, AWalkBobsTheBodyAndKeepsTheLowerFootOnTheGround) {
    for (float speed : {0.8f, FigurePose::kWalkSpeed}) {
        SCOPED_TRACE(testing::Message() << "speed " << speed);
        // Reversed bounds, so that the first sample replaces both; this works while the root's
        // height stays between -1 and 1.
        float low = 1, high = -1;
        for (int i = 0; i < 40; ++i) {
            const float cycle = static_cast<float>(i) / 40;
            const FigurePoseResult p = FigurePose::evaluate(FigureAction::Walking, 0, speed, cycle);
            low = std::min(low, p.root[3].y);
            high = std::max(high, p.root[3].y);
            const float foot = std::min(sole(p, PartRole::LeftLeg).y, sole(p, PartRole::RightLeg).y);
            EXPECT_NEAR(foot, 0, 0.04f) << "cycle " << cycle;
        }
        EXPECT_GT(high - low, 0.01f) << "the body rises and falls";
        EXPECT_LT(high - low, 0.1f) << "a bob, not a hop";
        // Highest as the legs pass each other, lowest with the feet apart.
        const auto rootY = [speed](float cycle) {
            return FigurePose::evaluate(FigureAction::Walking, 0, speed, cycle).root[3].y;
        };
        // The legs pass twice in a cycle, at 0 and at 0.5, so the body rises twice, once for each
        // step.
        EXPECT_GT(rootY(0.5f), rootY(0.25f));
        EXPECT_GT(rootY(0.0f), rootY(0.75f));
    }
}

}  // namespace
}  // namespace br
