#pragma once

#include <chrono>

namespace br {

/// The one source of wall time. Only backends read it; the engine gets each frame's step from it.
class Clock {
  public:
    virtual ~Clock() = default;
    /// Seconds since an arbitrary origin; never goes backwards.
    virtual double now() = 0;
};

/// A clock that moves only when told to; for tests and reproducible runs.
class FakeClock final : public Clock {
  public:
    double now() override { return m_now; }
    void advance(double seconds) { m_now += seconds; }

  private:
    double m_now = 0;
};

/// The machine's monotonic clock.
class SteadyClock final : public Clock {
  public:
    double now() override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

}  // namespace br
