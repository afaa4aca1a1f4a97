#pragma once

#include <vector>

#include "art/Pixmap.h"
#include "platform/core/Math.h"

namespace br {

/// A button's look painted once into a picture: its shadow, face and highlight are rounded
/// rectangles blended over each other, which drawn one by one would shade every pixel of the
/// button three times through the rounded-rectangle shader. Drawn as one plain textured quad
/// instead, the picture on screen is the same.
class ButtonFace {
  public:
    /// One rounded rectangle, as the canvas draws it: centre and half size in pixels, corner
    /// radius, outline width (0: filled) and colour, blended over what lies below it.
    struct Layer {
        Vector2 centre;
        Vector2 half;
        float radius = 0;
        float outline = 0;
        Color color;
    };

    /// Paints `layers` (bottom first) over a clear background. `origin` is the screen pixel
    /// (bottom-left corner) the picture's bottom-left texel covers; the picture is stored from
    /// its top row and made large enough to hold every layer's anti-aliased edge.
    static Pixmap paint(const std::vector<Layer>& layers, Vector2& origin);

    /// How much of the pixel whose centre is `local` pixels from a layer's centre the layer
    /// covers (0..1), as the canvas's shader works it out.
    static float coverage(const Layer& layer, const Vector2& local);
};

}  // namespace br
