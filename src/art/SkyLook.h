#pragma once

#include <string_view>

#include "platform/core/Math.h"

namespace br {

/// Weather a sky object shows, read from its object's or mesh's name.
enum class SkyWeather { Clear, Rain, Snow, Sandstorm };

/// Colours of the sky backdrop.
struct SkyLook {
    Vector3 zenith{0.28f, 0.5f, 0.85f};
    Vector3 horizon{0.7f, 0.82f, 0.95f};
    /// Below the horizon (seen only past the ground's edge).
    Vector3 ground{0.45f, 0.5f, 0.45f};
    /// 0 clear .. 1 thick: hides the sun's glow.
    float haze = 0;

    /// "RainSkyBox", "sky_rain" -> Rain; "SnowFallSkyBox" -> Snow; "sand", "dust" -> Sandstorm.
    static SkyWeather weatherFor(std::string_view objectName, std::string_view meshName);
    /// The look of a sky whose material colour is `base` (white: the weather's own colours).
    static SkyLook make(const Color& base, SkyWeather weather);

    /// Colour of the sky seen along the unit direction `dir`: zenith to horizon above it, the
    /// ground colour a little below it, the sun's disc and glow round `sunDirection` (unit,
    /// towards the sun) in `sunColor`. Channels may pass 1 near the sun.
    Vector3 colour(const Vector3& dir, const Vector3& sunDirection, const Vector3& sunColor) const;
};

}  // namespace br
