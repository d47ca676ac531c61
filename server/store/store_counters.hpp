#pragma once
// Counts of what went wrong between the server and its database, for the metrics: calls that
// failed (each one a 503 somewhere) and calls run again after a conflict or a lost connection.

#include <atomic>
#include <cstdint>

namespace vandrel::server {

struct StoreCounters {
  std::atomic<std::uint64_t> errors{0};
  std::atomic<std::uint64_t> retries{0};
};

// One per process: every repository of the process reports here.
inline StoreCounters& storeCounters() {
  static StoreCounters counters;
  return counters;
}

}  // namespace vandrel::server
