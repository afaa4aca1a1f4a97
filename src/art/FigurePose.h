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

/// Poses people and animals by what they are doing (Animator::figureAction) and how fast they
/// go over the ground.
class FigurePose {
  public:
    /// The steps a figure takes at a ground speed.
    struct Stride {
        /// Steps per second; a walk cycle is two steps, one with each foot. 0 at rest.
        float stepsPerSecond = 0;
        /// Ground covered by one step, metres (speed / cadence). 0 at rest.
        float stepLength = 0;
        /// Swing of each leg to either side of upright, degrees: the feet end a step apart.
        float legSwing = 0;
        /// Swing of each arm to either side, degrees.
        float armSwing = 0;
    };

    /// Below this ground speed, metres per second, a walking figure stands.
    static constexpr float kRestSpeed = 0.15f;
    /// Usual ground speeds of a walk and a run, metres per second.
    static constexpr float kWalkSpeed = 1.4f;
    static constexpr float kRunSpeed = 4.0f;
    /// Length of a leg, hip to sole, metres (the figures' hip height).
    static constexpr float kLegLength = 0.86f;
    /// Widest swing of a leg either side of upright, degrees (a sprint).
    static constexpr float kMaxLegSwing = 45.0f;

    /// Cadence, step length and swings at `speed` metres per second: longer and quicker steps
    /// the faster the figure goes, none at rest.
    static Stride stride(float speed);

    /// The pose of a figure doing `action` at `speed` metres per second over the ground,
    /// `cycle` walk cycles into its stride (only the fraction matters). `seconds` runs the idle
    /// breath of a standing figure. Walking and running follow the speed (a walking figure
    /// that does not move stands); sitting and lying hold still.
    static FigurePoseResult evaluate(FigureAction action, float seconds, float speed, float cycle);
    /// The pose at `seconds` into the action, walking and running at their usual speeds.
    static FigurePoseResult evaluate(FigureAction action, float seconds);
};

}  // namespace br
