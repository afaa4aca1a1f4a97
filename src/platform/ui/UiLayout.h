#pragma once

#include "platform/ui/UiAnchor.h"

namespace br {

class Engine;
class UiElement;

/// The screen's layout rules. Scenes are authored on a 1280 x 720 reference screen; a real screen
/// gets a canvas 720 units high (one unit is a 720th of the short side, so every control keeps
/// its size relative to the player's thumb) and as wide as its shape gives: 960 at 4:3, 1600 at
/// 20:9, about 1707 at 21:9. Screens narrower than 4:3 keep 960 units across and grow taller, so
/// the controls shrink rather than overlap. Each element holds on to its anchor: its offset from
/// that point of its parent (or of the safe part of the screen) stays what it was in the
/// reference layout.
class UiLayout {
  public:
    /// The reference screen every scene is authored on, screen units.
    static constexpr Vector2 kReference{1280, 720};
    /// The narrowest canvas kept, screen units (a 4:3 screen).
    static constexpr float kMinWidth = 960;

    /// The canvas, in screen units, for a screen of this many pixels.
    static Vector2 canvasFor(float widthPixels, float heightPixels);

    /// The anchor an `Auto` element takes, from its reference rectangle inside its parent's
    /// reference rectangle: stretched when it covers nearly all of the parent; else per axis the
    /// near edge, or the middle when it sits about the middle (panels are centred).
    static UiAnchor infer(const ScreenRect& element, const ScreenRect& parent);
    /// The anchor's point as fractions of the parent (0, 0 bottom-left; 0.5, 0.5 centre).
    static Vector2 anchorPoint(UiAnchor anchor);

    /// Where a rectangle authored at `reference` inside `parentReference` goes when the parent is
    /// at `parentNow`.
    static ScreenRect place(UiAnchor anchor, const ScreenRect& reference, const ScreenRect& parentReference,
                            const ScreenRect& parentNow);
};

}  // namespace br
