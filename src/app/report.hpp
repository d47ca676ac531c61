#pragma once
// The report of a run (the window's or the headless runner's): one JSON object describing where
// the run ended, written at exit.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/result.hpp"

namespace vandrel::engine {
class World;
}

namespace vandrel::app {

struct ReportInput {
  engine::World& world;
  const std::vector<std::string>& logLines;
  std::int64_t frames;
  double seconds;
};

nlohmann::ordered_json buildReport(const ReportInput& input);

// Writes the report to path; fails saying why it could not.
Result<void> writeReport(const std::string& path, const ReportInput& input);

// The run's log lines for the report, from construction to destruction.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  // A copy: the embedded server's threads log too.
  std::vector<std::string> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  int sink_;
};

}  // namespace vandrel::app
