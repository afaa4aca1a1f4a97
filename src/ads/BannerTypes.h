#pragma once

namespace br {

/// Where the game asks for a banner (values as the ads wrapper and `SideBannerAds` take them).
enum class BannerPosition { TOP = 0, BOTTOM = 1, BOTTOMLEFTRECT = 2, TOPRIGHT = 3 };

/// Which kind of banner the game asks for.
enum class BannerType { Banner = 0, SmartBanner = 1, Adaptive = 2 };

}  // namespace br
