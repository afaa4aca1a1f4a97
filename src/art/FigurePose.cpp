#include "art/FigurePose.h"

#include <cmath>

namespace br {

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

FigurePoseResult FigurePose::evaluate(FigureAction action, float seconds) {
    FigurePoseResult p;
    const float tau = 2 * Mathf::kPi;
    switch (action) {
        case FigureAction::Standing: {
            // A slow breath so a crowd does not look frozen.
            const float sway = std::sin(seconds * tau * 0.25f) * 2.0f;
            p.leftArm = sway;
            p.rightArm = -sway;
            break;
        }
        case FigureAction::Walking: {
            const float s = std::sin(seconds * tau * 1.8f);
            p.leftLeg = 28 * s;
            p.rightLeg = -28 * s;
            p.leftArm = -22 * s;
            p.rightArm = 22 * s;
            p.root = glm::translate(Matrix4(1.0f), {0, std::abs(std::cos(seconds * tau * 1.8f)) * 0.03f, 0});
            break;
        }
        case FigureAction::Running: {
            const float s = std::sin(seconds * tau * 2.8f);
            p.leftLeg = 48 * s;
            p.rightLeg = -48 * s;
            p.leftArm = -55 * s;
            p.rightArm = 55 * s;
            p.root = glm::translate(Matrix4(1.0f), {0, std::abs(std::cos(seconds * tau * 2.8f)) * 0.08f, 0}) *
                     glm::rotate(Matrix4(1.0f), 10 * Mathf::kDeg2Rad, Vector3{1, 0, 0});
            break;
        }
        case FigureAction::Sitting:
            // Thighs forward, hands on the lap, the body lowered onto the seat.
            p.leftLeg = p.rightLeg = -90;
            p.leftArm = p.rightArm = -35;
            p.root = glm::translate(Matrix4(1.0f), {0, -0.42f, 0});
            break;
        case FigureAction::Lying:
            // On the back along -Z, face up, resting on the ground.
            p.root = glm::translate(Matrix4(1.0f), {0, 0.13f, 0}) *
                     glm::rotate(Matrix4(1.0f), -90 * Mathf::kDeg2Rad, Vector3{1, 0, 0});
            break;
    }
    return p;
}

}  // namespace br
