#include "art/FigurePose.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/animation/Animator.h"

namespace br {

namespace {

std::string lower(std::string_view s) {
    std::string out;
    for (char c : s)
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

struct Word {
    std::string_view word;
    FigureAction action;
};

// Order matters: "sitting" must not read as a stand, "walkandrun" reads as running.
constexpr std::array<Word, 9> kWords{{{"sit", FigureAction::Sitting},
                                      {"seat", FigureAction::Sitting},
                                      {"lying", FigureAction::Lying},
                                      {"lie", FigureAction::Lying},
                                      {"dead", FigureAction::Lying},
                                      {"fall", FigureAction::Lying},
                                      {"run", FigureAction::Running},
                                      {"walk", FigureAction::Walking},
                                      {"move", FigureAction::Walking}}};

bool fromText(std::string_view text, FigureAction& out) {
    const std::string t = lower(text);
    for (const Word& w : kWords)
        if (t.find(w.word) != std::string::npos) {
            out = w.action;
            return true;
        }
    return false;
}

constexpr std::array<std::string_view, 16> kBoolNames{
    "sit",    "Sit", "sitting", "isSitting", "isSit", "lie",  "Lie",       "lying",
    "isDead", "run", "Run",     "isRunning", "walk",  "Walk", "isWalking", "walking"};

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

FigureAction FigurePose::actionFor(const Animator* animator) {
    if (!animator) return FigureAction::Standing;
    FigureAction action = FigureAction::Standing;
    if (!animator->state().empty()) {
        if (fromText(animator->state(), action)) return action;
        return FigureAction::Standing;
    }
    for (std::string_view name : kBoolNames)
        if (animator->getBool(name) && fromText(name, action)) return action;
    for (std::string_view name : {"Speed", "speed", "Forward"}) {
        const float v = std::abs(animator->getFloat(name));
        if (v > 2.5f) return FigureAction::Running;
        if (v > 0.1f) return FigureAction::Walking;
    }
    return FigureAction::Standing;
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
