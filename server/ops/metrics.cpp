/*
 * Counts answered requests and writes the totals out as text for a scrape. record files a request
 * under its route, method and status and in one latency bucket; prometheusText reads those
 * counters and asks the callbacks and the store's counters for the rest. The map needs the mutex,
 * while the buckets and the time sum are atomics updated outside it, so a scrape may see a request
 * in one and not yet in the other.
 */
#include "server/ops/metrics.hpp"

#include <cstdio>

#include "server/store/store_counters.hpp"

namespace vandrel::server {
namespace {

// Returns a view of a literal, so it stays valid after method is gone. Matching is case-sensitive:
// "get" counts as other.
std::string_view knownMethod(std::string_view method) {
  for (std::string_view known : {"GET", "POST", "PUT", "DELETE", "HEAD", "OPTIONS", "PATCH"})
    if (method == known) return known;
  return "other";
}

// Label values are our own route patterns and the methods above; escaped all the same.
std::string labelValue(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == '"') out.push_back('\\');
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out.push_back(c);
  }
  return out;
}

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

void family(std::string& out, const char* name, const char* type, const char* help) {
  out += "# HELP ";
  out += name;
  out += " ";
  out += help;
  out += "\n# TYPE ";
  out += name;
  out += " ";
  out += type;
  out += "\n";
}

}  // namespace

void Metrics::record(const RequestRecord& request) {
  {
    std::lock_guard lock(mutex_);
    ++requests_[{request.route, std::string(knownMethod(request.method)), request.status}];
  }
  double seconds = static_cast<double>(request.micros) / 1e6;
  // Finds the first bound not below the time, so a time equal to a bound falls in its bucket: 3000
  // micros is 0.003 s and lands in bucket 3 (0.005). Above 5 s the index is 13, the extra slot for
  // +Inf.
  std::size_t bucket = 0;
  while (bucket < kBuckets.size() && seconds > kBuckets[bucket]) ++bucket;
  ++buckets_[bucket];
  // A negative time adds 0, because the cast to unsigned would turn it into a huge number.
  totalMicros_ += static_cast<std::uint64_t>(request.micros < 0 ? 0 : request.micros);
}

std::string Metrics::prometheusText() const {
  std::string out;
  family(out, "vandrel_http_requests_total", "counter", "Requests answered, by route, method and status.");
  {
    std::lock_guard lock(mutex_);
    for (const auto& [key, count] : requests_) {
      const auto& [route, method, status] = key;
      out += "vandrel_http_requests_total{route=\"" + labelValue(route) + "\",method=\"" +
             labelValue(method) + "\",status=\"" + std::to_string(status) + "\"} " + std::to_string(count) +
             "\n";
    }
  }
  family(out, "vandrel_http_request_duration_seconds", "histogram",
         "Time from a request read whole to its answer ready.");
  std::uint64_t cumulative = 0;
  for (std::size_t i = 0; i < buckets_.size(); ++i) {
    // Each stored bucket counts only its own span, but the format wants running totals: counts 2,
    // 1, 4 are written as 2, 3, 7.
    cumulative += buckets_[i];
    std::string bound = i < kBuckets.size() ? number(kBuckets[i]) : "+Inf";
    out += "vandrel_http_request_duration_seconds_bucket{le=\"" + bound + "\"} " +
           std::to_string(cumulative) + "\n";
  }
  out +=
      "vandrel_http_request_duration_seconds_sum " + number(static_cast<double>(totalMicros_) / 1e6) + "\n";
  // The running total serves as the count, so it equals the +Inf bucket even when requests are
  // recorded meanwhile.
  out += "vandrel_http_request_duration_seconds_count " + std::to_string(cumulative) + "\n";

  family(out, "vandrel_open_connections", "gauge", "Client connections open now.");
  // A callback that is not set gives 0, where calling it would throw std::bad_function_call.
  out += "vandrel_open_connections " + std::to_string(openConnections ? openConnections() : 0) + "\n";
  family(out, "vandrel_worker_queue", "gauge", "Requests waiting for a worker thread.");
  out += "vandrel_worker_queue " + std::to_string(workerQueue ? workerQueue() : 0) + "\n";
  family(out, "vandrel_database_errors_total", "counter", "Database calls that failed.");
  out += "vandrel_database_errors_total " + std::to_string(storeCounters().errors.load()) + "\n";
  family(out, "vandrel_database_retries_total", "counter", "Database calls run again after a conflict.");
  out += "vandrel_database_retries_total " + std::to_string(storeCounters().retries.load()) + "\n";
  family(out, "vandrel_log_lines_dropped_total", "counter",
         "Log lines dropped because the log output stalled.");
  out += "vandrel_log_lines_dropped_total " + std::to_string(logLinesDropped ? logLinesDropped() : 0) + "\n";
  return out;
}

}  // namespace vandrel::server
