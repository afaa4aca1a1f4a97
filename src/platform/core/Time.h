#pragma once

#include <cstdint>

namespace br {

/// The frame's time values, readable by every controller.
struct Time {
    /// Seconds of game time since the engine started (scaled, stops at time scale 0).
    double gameTime = 0;
    /// Game seconds of this frame; inside a physics step, the fixed step.
    float deltaTime = 0;
    /// Seconds of real time since the engine started (unscaled).
    double realTime = 0;
    /// Real seconds of this frame, after clamping.
    float realDeltaTime = 0;
    /// Global factor from real to game time; survives scene loads. Usually 0, 1, 1.2 or 2.
    float timeScale = 1;
    /// Length of one physics step in game seconds.
    float fixedDeltaTime = 0.02f;
    /// Frames run so far; the first frame is 1.
    int64_t frameCount = 0;
    /// True while physics-step handlers and physics callbacks run.
    bool inPhysicsStep = false;
};

}  // namespace br
