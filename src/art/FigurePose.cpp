#include "art/FigurePose.h"

#include <algorithm>
#include <cmath>

namespace br {

namespace {

constexpr float kTau = 2 * Mathf::kPi;

Matrix4 raise(float y) {
    return glm::translate(Matrix4(1.0f), {0, y, 0});
}

// A slow breath so a crowd does not look frozen.
FigurePoseResult idle(float seconds) {
    FigurePoseResult p;
    const float sway = std::sin(seconds * kTau * 0.25f) * 2.0f;
    p.leftArm = sway;
    p.rightArm = -sway;
    return p;
}

FigurePoseResult stepping(float speed, float cycle) {
    const FigurePose::Stride s = FigurePose::stride(speed);
    FigurePoseResult p;
    const float swing = std::sin(cycle * kTau);
    // Each leg swings against the other, each arm against its own leg.
    p.leftLeg = s.legSwing * swing;
    p.rightLeg = -s.legSwing * swing;
    p.leftArm = -s.armSwing * swing;
    p.rightArm = s.armSwing * swing;
    // The legs are straight, so the hips drop as they part and rise as they pass: most of the
    // drop that keeps the lower foot on the ground, twice a cycle.
    const float apart = std::abs(p.leftLeg) * Mathf::kDeg2Rad;
    float y = -0.7f * FigurePose::kLegLength * (1 - std::cos(apart));
    // A run leaves the ground between steps.
    y += std::clamp(0.025f * (speed - 2.0f), 0.0f, 0.06f) * std::abs(std::cos(cycle * kTau));
    // Leaning into the pace.
    const float lean = std::clamp(2.5f * (speed - 1.0f), 0.0f, 12.0f);
    p.root = raise(y) * glm::rotate(Matrix4(1.0f), lean * Mathf::kDeg2Rad, Vector3{1, 0, 0});
    return p;
}

}  // namespace

Matrix4 FigurePoseResult::partTransform(const ModelPart& part) const {
    float swing = 0;
    switch (part.role) {
        case PartRole::LeftArm:
            swing = leftArm;
            break;
        case PartRole::RightArm:
            swing = rightArm;
            break;
        case PartRole::LeftLeg:
            swing = leftLeg;
            break;
        case PartRole::RightLeg:
            swing = rightLeg;
            break;
        default:
            return root;
    }
    const Matrix4 turn = glm::translate(Matrix4(1.0f), part.pivot) *
                         glm::rotate(Matrix4(1.0f), swing * Mathf::kDeg2Rad, Vector3{1, 0, 0}) *
                         glm::translate(Matrix4(1.0f), -part.pivot);
    return root * turn;
}

FigurePose::Stride FigurePose::stride(float speed) {
    Stride s;
    if (!(speed >= kRestSpeed)) return s;
    // People quicken their steps as they speed up, up to a sprinter's cadence; the rest of the
    // speed comes from longer steps.
    s.stepsPerSecond = std::min(1.0f + 0.55f * speed, 3.3f);
    s.stepLength = speed / s.stepsPerSecond;
    // Feet a step apart with both legs straight: 2 * leg * sin(swing) = step.
    const float reach = std::min(s.stepLength / (2 * kLegLength), 1.0f);
    s.legSwing = std::min(std::asin(reach) / Mathf::kDeg2Rad, kMaxLegSwing);
    // Arms swing harder as the pace rises.
    s.armSwing = s.legSwing * (0.7f + 0.1f * std::min(speed, kRunSpeed));
    return s;
}

FigurePoseResult FigurePose::evaluate(FigureAction action, float seconds, float speed, float cycle) {
    FigurePoseResult p;
    switch (action) {
        case FigureAction::Standing:
            return idle(seconds);
        case FigureAction::Walking:
        case FigureAction::Running:
            return speed >= kRestSpeed ? stepping(speed, cycle) : idle(seconds);
        case FigureAction::Sitting:
            // Thighs forward, hands on the lap, the body lowered onto the seat.
            p.leftLeg = p.rightLeg = -90;
            p.leftArm = p.rightArm = -35;
            p.root = raise(-0.42f);
            break;
        case FigureAction::Lying:
            // On the back along -Z, face up, resting on the ground.
            p.root = raise(0.13f) * glm::rotate(Matrix4(1.0f), -90 * Mathf::kDeg2Rad, Vector3{1, 0, 0});
            break;
    }
    return p;
}

FigurePoseResult FigurePose::evaluate(FigureAction action, float seconds) {
    float speed = 0;
    if (action == FigureAction::Walking) speed = kWalkSpeed;
    if (action == FigureAction::Running) speed = kRunSpeed;
    const float cycle = seconds * stride(speed).stepsPerSecond * 0.5f;
    return evaluate(action, seconds, speed, cycle);
}

}  // namespace br
