/*
 * Turns the collected frame times into percentiles and formats them with the peak memory as one
 * line, where seconds become milliseconds and KiB become MiB.
 */
#include "app/frame_stats.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vandrel::app {

double FrameStats::percentile(double p) const {
  if (samples_.empty()) return 0.0;
  std::vector<double> sorted = samples_;
  std::sort(sorted.begin(), sorted.end());
  // With 10 samples, p 50 gives rank 5 and index 4, and p 99 gives ceil(9.9) = 10 and index 9. p 0
  // gives rank 0, raised to 1 below so the unsigned subtraction cannot wrap.
  const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size()));
  const auto index = static_cast<std::size_t>(std::max(rank, 1.0)) - 1;
  return sorted[std::min(index, sorted.size() - 1)];
}

long peakMemoryKib() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return usage.ru_maxrss;  // kibibytes on Linux
}

std::string statsLine(const std::string& what, const FrameStats& stats) {
  char line[256];
  std::snprintf(line, sizeof line,
                "%s: frames %zu, frame time median %.3f ms, 99th percentile %.3f ms, peak memory %.1f MiB",
                what.c_str(), stats.count(), stats.median() * 1000.0, stats.percentile(99.0) * 1000.0,
                static_cast<double>(peakMemoryKib()) / 1024.0);
  return line;
}

}  // namespace vandrel::app
