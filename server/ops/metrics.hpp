#pragma once
// The server's counters in the Prometheus text format (GET /metrics): requests by route, method
// and status, a latency histogram, open connections, the database's errors and retries, and
// the log lines dropped. Written by hand: the format is a few lines of text.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "server/ops/request_record.hpp"

namespace vandrel::server {

class Metrics {
 public:
  // Upper bounds of the latency buckets, in seconds (and +Inf).
  static constexpr std::array<double, 13> kBuckets{0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                   0.1,    0.25,  0.5,    1.0,   2.5,  5.0};

  void record(const RequestRecord& request);
  // Read at each scrape.
  std::function<std::size_t()> openConnections;
  std::function<std::uint64_t()> logLinesDropped;
  std::function<std::size_t()> workerQueue;

  std::string prometheusText() const;

 private:
  mutable std::mutex mutex_;
  // (route, method, status): the method only as one of the few HTTP methods, so a client cannot
  // grow the table.
  std::map<std::tuple<std::string, std::string, int>, std::uint64_t> requests_;
  std::array<std::atomic<std::uint64_t>, kBuckets.size() + 1> buckets_{};
  std::atomic<std::uint64_t> totalMicros_{0};
};

}  // namespace vandrel::server
