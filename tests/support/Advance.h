#pragma once

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace br::test {

/// Seconds one test frame lasts: one physics step, so every frame runs exactly one step.
inline constexpr double kFrameStep = 0.02;
static_assert(Time{}.fixedDeltaTime == static_cast<float>(kFrameStep), "a test frame is one physics step");

/// The display rate of the real game (the headless and reproducible desktop runs use it), for
/// tests whose frames should not line up with physics steps.
inline constexpr double kDisplayFrameStep = 1.0 / 60.0;

/// Runs `frames` frames of `step` seconds each.
inline void advanceFrames(Engine& engine, int frames, double step = kFrameStep) {
    for (int i = 0; i < frames; ++i)
        engine.frame(step);
}

/// Frames of `step` seconds it takes for `seconds` to pass: the fewest that cover it, so a
/// deadline at exactly `seconds` has been reached (a hair of rounding is forgiven).
inline int framesFor(double seconds, double step = kFrameStep) {
    return seconds > 0 ? static_cast<int>(std::ceil(seconds / step - 1e-6)) : 0;
}

/// Runs frames of `step` seconds until `seconds` have passed. The frame step is real time; at
/// time scale 1 it is game time too, at another scale game time moves `seconds` x scale.
inline void advance(Engine& engine, double seconds, double step = kFrameStep) {
    advanceFrames(engine, framesFor(seconds, step), step);
}

}  // namespace br::test
