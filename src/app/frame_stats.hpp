#pragma once
// "--stats": frame times collected over a run and the process's peak memory, printed at exit.

#include <string>
#include <vector>

namespace vandrel::app {

class FrameStats {
 public:
  void add(double seconds) { samples_.push_back(seconds); }
  std::size_t count() const { return samples_.size(); }
  // Nearest-rank percentile (0-100) in seconds; 0 with no samples.
  double percentile(double p) const;
  double median() const { return percentile(50.0); }

 private:
  std::vector<double> samples_;
};

// The peak resident memory of this process so far, in kibibytes (getrusage).
long peakMemoryKib();

// "frames 600, frame time median 4.120 ms, 99th percentile 9.800 ms, peak memory 182.3 MiB"
std::string statsLine(const std::string& what, const FrameStats& stats);

}  // namespace vandrel::app
