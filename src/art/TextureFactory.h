#pragma once

#include <string_view>

#include "art/Pixmap.h"

namespace br {

/// Makes the surface textures materials name, in code: "road" (asphalt with its markings, for
/// ribbons), "asphalt" (plain), "dashes" (a dashed line, gaps cut away), "zone" (parking
/// hatching, gaps cut away), "windows" (a facade), "bus" and "truck" (vehicle panels), "grass",
/// "sand", "waves" (also "water"), "concrete" (also "pavement"), "brick", "dirt", "snow",
/// "checker" and "stripes" (the shared list TextureNames::kNames). Each tiles seamlessly and is light, so the
/// material's colour tints it. Unknown names give a neutral grey noise.
class TextureFactory {
  public:
    /// Side of every generated texture, pixels.
    static constexpr int kSize = 256;

    static Pixmap make(std::string_view name);
    static bool knows(std::string_view name);
};

}  // namespace br
