#pragma once

#include <string_view>

#include "art/Pixmap.h"

namespace br {

/// The shape a sprite name asks for. The name is matched by the words in it, ignoring case
/// ("SteeringWheel", "btn_brake", "icon-pause"), so the scenes can name pictures freely.
enum class SpriteShape {
    Plain,
    SteeringWheel,
    ArrowLeft,
    ArrowRight,
    ArrowUp,
    ArrowDown,
    Pedal,
    Brake,
    Reverse,
    Horn,
    Camera,
    Pause,
    FastForward,
    Needle,
    Dial,
    Circle,
    Ring,
    Star,
    Lock,
    Coin,
    Home,
    Restart,
    Play,
    Close,
    Check,
    Music,
    Sound,
    Gear,
    Fuel,
    Door,
    Bus,
    Radio,
    Truck,
    Weather,
};

/// Draws the game's UI pictures in code: icons for the HUD buttons, the steering wheel, the
/// speedometer dial and needle, stars, locks and coins. Pictures have their own colours (the
/// image's colour tints them) and transparent surroundings.
class SpriteFactory {
  public:
    /// Side of every sprite, pixels.
    static constexpr int kSize = 128;

    static SpriteShape shapeFor(std::string_view spriteName);
    static Pixmap make(SpriteShape shape);
    static Pixmap make(std::string_view spriteName) { return make(shapeFor(spriteName)); }
};

}  // namespace br
