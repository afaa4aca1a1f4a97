#pragma once

#include <cstdint>

#include "platform/Backend.h"
#include "platform/core/Clock.h"

namespace br {

class Engine;

/// Runs the loop with no window and no sound.
class HeadlessRunner : public Backend {
  public:
    /// Step of the fake clock per frame, in seconds; used when no real clock is given.
    double fakeStep = 1.0 / 60.0;
    /// The clock the frames run on (not owned); nullptr: a fake clock advanced by `fakeStep`.
    Clock* clock = nullptr;

    using Backend::run;
    /// Runs frames on `onClock` (nullptr: a fake clock advanced by `fakeStep` each frame).
    /// Returns the process exit code.
    int run(Engine& engine, Clock* onClock);

  protected:
    int open(Engine& engine) override;
    bool pumpEvents(Engine&) override { return true; }
    double frameStep(Engine& engine) override;
    int present(Engine&) override { return 0; }
    void pace(Engine& engine) override;

  private:
    FakeClock m_fake;
    double m_last = 0;
};

}  // namespace br
