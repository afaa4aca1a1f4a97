#pragma once

#include <string>

#include "content/SceneKit.h"
#include "platform/core/Math.h"

namespace br {

class SceneObject;
class UiFactory;
class Button;

/// The look the menu screens share: colours, the splash picture and the modal card.
namespace MenuStyle {

inline constexpr Color kBackdrop = SceneKit::rgb(16, 34, 62);
inline constexpr Color kBand = SceneKit::rgb(8, 16, 30, 205);
inline constexpr Color kCard = SceneKit::rgb(22, 34, 54, 245);
inline constexpr Color kDim = SceneKit::rgb(0, 0, 0, 150);
inline constexpr Color kAccent = SceneKit::rgb(255, 200, 40);
inline constexpr Color kGo = SceneKit::rgb(46, 176, 86);
inline constexpr Color kStop = SceneKit::rgb(214, 64, 52);
inline constexpr Color kBlue = SceneKit::rgb(40, 110, 200);
inline constexpr Color kGrey = SceneKit::rgb(84, 96, 116);
inline constexpr Color kText = SceneKit::rgb(255, 255, 255);
inline constexpr Color kSoftText = SceneKit::rgb(190, 205, 225);

/// The game's splash: the title over a bus on the backdrop colour, covering the screen.
SceneObject& splash(UiFactory& ui, SceneObject* parent, const std::string& name);

/// A modal card: the dim layer over the whole screen (it blocks everything below), the object to
/// switch, and the card on it, which holds the card's parts so they move with it on any screen.
struct Modal {
    SceneObject& root;
    SceneObject& card;
};

/// A modal card at `at` of `size` with a title near its top; the card keeps its offset from the
/// middle of the screen.
Modal modal(UiFactory& ui, SceneObject* parent, const std::string& name, const std::string& title, Vector2 at,
            Vector2 size);

}  // namespace MenuStyle
}  // namespace br
