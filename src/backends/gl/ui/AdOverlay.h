#pragma once

#include <cmath>
#include <vector>

#include "platform/core/Math.h"

namespace br {

class AdsSdk;
class Canvas2D;
class TextCache;
class UiViewport;
struct BannerState;

/// A rectangle on the UI canvas, screen units, origin bottom-left.
struct UiRect {
    Vector2 centre{0, 0};
    Vector2 size{0, 0};
    bool contains(const Vector2& p) const {
        return std::abs(p.x - centre.x) <= size.x / 2 && std::abs(p.y - centre.y) <= size.y / 2;
    }
};

/// Shows the simulated ads as the desktop's house-ad panels, each labelled "Ad": banners at
/// their screen places and the full-screen ad over everything with its countdown and, once the
/// ad allows it, a close button. While a full-screen ad is up it takes every pointer, as on a
/// phone.
class AdOverlay {
  public:
    /// Screen units per density-independent pixel of a banner size.
    static constexpr float kUnitsPerDp = 1.3f;

    /// Where a banner sits on a canvas of `screen` units.
    static UiRect bannerRect(const BannerState& banner, const Vector2& screen);
    /// The full-screen ad's close button.
    static UiRect closeButtonRect(const Vector2& screen);

    /// Draws the banners and the full-screen ad of `sdk` (nothing when it is null).
    static void draw(const AdsSdk* sdk, Canvas2D& canvas, TextCache& text, const UiViewport& viewport);
    /// Offers a press at a canvas point: true when an ad took it (the close button closes the
    /// full-screen ad; a press elsewhere on it, or on a banner, goes no further).
    static bool pointerDown(AdsSdk* sdk, const Vector2& point, const Vector2& screen);
    /// True while a full-screen ad covers the game.
    static bool coversScreen(const AdsSdk* sdk);
};

}  // namespace br
