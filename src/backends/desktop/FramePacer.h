#pragma once

namespace br {

/// Keeps the loop at a frame-rate cap by telling it how long to wait before each frame. A frame
/// that ran late does not make the next ones rush: the schedule restarts from now.
class FramePacer {
  public:
    /// Frames per second; 0 or less runs unlimited.
    explicit FramePacer(int fpsCap = 60) : m_cap(fpsCap) {}
    void setCap(int fpsCap) { m_cap = fpsCap; }
    int cap() const { return m_cap; }

    /// Seconds to wait at `now` (seconds) before starting the next frame.
    double waitBeforeFrame(double now);

  private:
    int m_cap;
    double m_next = -1;
};

}  // namespace br
