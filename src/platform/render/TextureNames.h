#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace br {

/// The names of the surface textures the art library paints: the contract between the data that
/// names a texture (level files, scene builders) and the art that makes it. The art's own table
/// is checked against this one when it compiles, so a data file can be checked against it without
/// the art itself. Matching ignores case.
class TextureNames {
  public:
    static constexpr std::array<std::string_view, 19> kNames{
        {"road", "asphalt", "dashes", "windows", "bus", "truck", "grass", "sand", "desert", "waves", "water",
         "concrete", "pavement", "brick", "dirt", "snow", "checker", "stripes", "zone"}};

    /// True when `name` (lower case) is one of kNames.
    static constexpr bool isName(std::string_view name) {
        return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
    }
};

}  // namespace br
