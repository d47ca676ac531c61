#include "base/log.hpp"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>

#include "base/redact.hpp"

namespace vandrel::base {
namespace {

// The server logs from several threads: the sink table is guarded, and sinks are called outside
// the lock so that a sink may add or remove sinks while being called.
struct LogState {
  std::atomic<LogLevel> minLevel = LogLevel::Info;
  std::atomic<bool> stderrEnabled = true;
  std::mutex mutex;
  int nextId = 1;
  std::map<int, Log::Sink> sinks;
};

LogState& state() {
  static LogState s;
  return s;
}

}  // namespace

std::string_view levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

std::string formatLogLine(LogLevel level, std::string_view area, std::string_view message) {
  std::string line;
  line.reserve(area.size() + message.size() + 16);
  line += '[';
  line += levelName(level);
  line += "] ";
  line += area;
  line += ": ";
  line += message;
  return line;
}

void Log::write(LogLevel level, std::string_view area, std::string_view message) {
  auto& s = state();
  if (level < s.minLevel) return;
  // Every line passes the redaction, so no caller can leak a token by mistake.
  std::string safe = redactSecrets(message);
  message = safe;
  if (s.stderrEnabled) {
    std::string line = formatLogLine(level, area, message);
    std::fprintf(stderr, "%s\n", line.c_str());
  }
  std::map<int, Log::Sink> sinks;
  {
    std::lock_guard lock(s.mutex);
    sinks = s.sinks;
  }
  for (auto& [id, sink] : sinks) sink(level, area, message);
}

void Log::setMinLevel(LogLevel level) {
  state().minLevel = level;
}
LogLevel Log::minLevel() {
  return state().minLevel;
}

int Log::addSink(Sink sink) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::removeSink(int id) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(id);
}
void Log::setStderrEnabled(bool enabled) {
  state().stderrEnabled = enabled;
}

}  // namespace vandrel::base
