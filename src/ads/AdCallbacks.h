#pragma once

#include <functional>
#include <string>

#include "ads/BannerTypes.h"

namespace br {

/// Told whether a banner request ended on screen (true) or not, with the placement asked for.
using DisplayResultCallback = std::function<void(bool displayed, BannerPosition position, BannerType type)>;

/// Told once, after a reward video closed, whether it was watched to its end and which ad
/// source served it.
using RewardVideoCallback = std::function<void(bool completed, const std::string& advertiser)>;

}  // namespace br
