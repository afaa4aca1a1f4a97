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
    Vibrate,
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

    /// The app's icon, `size` pixels square and opaque: a bus on a road on the theme colour
    /// (kAppIconBackground), everything that matters within the middle 70 % so a launcher's crop
    /// to a circle or a rounded square keeps it.
    static Pixmap appIcon(int size);
    /// The icon's background, also the page's theme colour.
    static constexpr Color kAppIconBackground{0.1f, 0.32f, 0.62f, 1};
};

}  // namespace br
