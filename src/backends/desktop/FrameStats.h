#pragma once

#include <string>
#include <vector>

namespace br {

/// Frame times of a run and what they add up to, for the benchmark's report.
class FrameStats {
  public:
    void add(double milliseconds) { m_samples.push_back(milliseconds); }
    size_t count() const { return m_samples.size(); }
    /// The p-th percentile (0..100) of the frame times, nearest rank; 0 with no samples.
    double percentile(double p) const;
    /// Frames per second at the median frame time.
    double medianFps() const;
    /// A one-paragraph report of the figures.
    std::string report(double firstFrameSeconds, long peakResidentKb) const;

  private:
    std::vector<double> m_samples;
};

}  // namespace br
