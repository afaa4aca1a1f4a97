#pragma once

#include "art/Model.h"

namespace br {

/// People built from boxes: a head with hair or a cap, a torso, arms that swing from the
/// shoulders and legs that swing from the hips, hands and shoes as small boxes. Each figure is
/// dressed from its variant number, so a crowd varies but every run looks the same. A figure
/// stands on y = 0 facing +Z and fills the same envelope whatever it wears, so a renderer that
/// fits figures to a size draws them all at one scale.
class FigureModel {
  public:
    enum class Hair { Short, Long, Bun, Bald, Cap };
    enum class Bottom { Trousers, Shorts, Skirt };
    enum class Carry { Nothing, Backpack, ShoulderBag };

    /// How one figure is dressed.
    struct Look {
        Color skin, hair, cap, shirt, bottom, shoes, bag;
        Hair hairStyle = Hair::Short;
        Bottom bottomStyle = Bottom::Trousers;
        Carry carry = Carry::Nothing;
        bool longSleeves = false;
    };

    /// Height of the top of the head, metres.
    static constexpr float kHeight = 1.75f;
    /// Height of the hips the legs swing from, metres (also the length of a leg).
    static constexpr float kHipHeight = 0.86f;
    /// Height of the shoulders the arms swing from, metres.
    static constexpr float kShoulderHeight = 1.39f;
    /// Full width (hand to hand) and depth (backpack to toe) of every figure, metres.
    static constexpr float kWidth = 0.5f;
    static constexpr float kDepth = 0.35f;
    /// Most triangles a figure may take: dozens are on screen at a stop.
    static constexpr size_t kTriangleBudget = 400;

    /// The clothes, skin and hair of variant `variant` (any integer); the driver wears the
    /// company's uniform and cap and carries nothing.
    static Look look(int variant, bool driver);
    /// The figure of `variant`, dressed by look().
    static Model build(int variant, bool driver);
    /// A figure dressed as `look` says.
    static Model build(const Look& look);
};

}  // namespace br
