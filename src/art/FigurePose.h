#pragma once

#include "art/Model.h"
#include "platform/render/FigureAction.h"

namespace br {

/// How a posed figure's parts turn: each limb about its pivot, the whole body by `root`.
struct FigurePoseResult {
    /// Swing of each limb about the model's x axis, degrees (positive swings the lower end back).
    float leftArm = 0, rightArm = 0, leftLeg = 0, rightLeg = 0;
    /// Model-space transform applied to the whole figure after the limbs.
    Matrix4 root{1.0f};

    /// Transform of a part of the given role, in model space.
    Matrix4 partTransform(const ModelPart& part) const;
};

/// Poses people and animals by what they are doing (Animator::figureAction).
class FigurePose {
  public:
    /// The pose at `seconds` into the action (walk cycles repeat; sitting and lying hold still).
    static FigurePoseResult evaluate(FigureAction action, float seconds);
};

}  // namespace br
