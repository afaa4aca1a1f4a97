#pragma once

#include "platform/core/Engine.h"

namespace br {

/// The game's vibrations, each as long as it should feel, when the player has vibration on
/// ("Vibration"); on a device without a vibration motor nothing happens.
namespace Haptics {
/// The bus hit something hard enough to feel.
inline constexpr int kCrashMs = 60;
/// The level is lost.
inline constexpr int kFailMs = 300;
/// The horn sounds.
inline constexpr int kHornMs = 25;

void buzz(Engine& engine, int milliseconds);
}  // namespace Haptics

}  // namespace br
