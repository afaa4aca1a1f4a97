#pragma once

#include <string>

#include "ads/AdCallbacks.h"
#include "platform/core/Math.h"

namespace br {

class Engine;

/// The menus' way to a reward video: asks the ads wrapper whether one is ready and, if so, shows
/// it with `onClosed` as its completion callback. With none ready it shows the toast "Network
/// Error..." for 3 seconds at `toastAt` (fractions of the screen from its bottom-left, clear of
/// the screen's own labels) and returns false; the wrapper is not asked for a video then.
bool showRewardVideoOrToast(Engine& engine, Vector2 toastAt, RewardVideoCallback onClosed);

/// The debug line both menus write when a reward video closed:
/// "Closed rewarded from: <advertiser> -> Completed True" (or False).
std::string rewardClosedLine(const std::string& advertiser, bool completed);

/// Toast of a reward video that is not ready, and its real seconds on screen.
inline constexpr const char* kNetworkErrorToast = "Network Error...";
inline constexpr float kNetworkErrorToastSeconds = 3;

}  // namespace br
