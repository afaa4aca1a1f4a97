#pragma once

#include <cstdint>
#include <functional>

namespace br {

class Engine;
class Clock;

/// Runs the loop with no window and no sound.
class HeadlessRunner {
  public:
    /// Frames to run; -1 runs until the game asks to quit.
    int64_t frames = -1;
    /// Step of the fake clock per frame, in seconds; used when no real clock is given.
    double fakeStep = 1.0 / 60.0;
    /// Called before each frame: scripted or random input.
    std::function<void(Engine&)> beforeFrame;

    /// Runs frames on `clock` (nullptr: a fake clock advanced by `fakeStep` each frame).
    /// Returns the process exit code.
    int run(Engine& engine, Clock* clock = nullptr) const;
};

}  // namespace br
