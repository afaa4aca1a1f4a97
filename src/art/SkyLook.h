#pragma once

#include "platform/core/Math.h"
#include "platform/render/Sky.h"

namespace br {

/// Colours of the sky backdrop.
struct SkyLook {
    Vector3 zenith{0.28f, 0.5f, 0.85f};
    Vector3 horizon{0.7f, 0.82f, 0.95f};
    /// Below the horizon (seen only past the ground's edge).
    Vector3 ground{0.45f, 0.5f, 0.45f};
    /// 0 clear .. 1 thick: hides the sun's glow.
    float haze = 0;

    /// The look of a sky whose material colour is `base` (white: the weather's own colours).
    static SkyLook make(const Color& base, SkyWeather weather);

    /// Colour of the sky seen along the unit direction `dir`: zenith to horizon above it, the
    /// ground colour a little below it, the sun's disc and glow round `sunDirection` (unit,
    /// towards the sun) in `sunColor`. Channels may pass 1 near the sun.
    Vector3 colour(const Vector3& dir, const Vector3& sunDirection, const Vector3& sunColor) const;
};

}  // namespace br
