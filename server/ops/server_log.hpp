#pragma once
// The standalone server's log: one line per request and the platform log's lines, text or JSON,
// each with a UTC timestamp and a level. Lines are queued and written by a thread of their own
// (spdlog's asynchronous logger), so a log output that stalls (a collector that stopped reading
// a pipe) never stops a request: once the queue is full the oldest lines are dropped, and
// counted.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/log.hpp"
#include "server/ops/request_record.hpp"

namespace vandrel::server {

enum class LogFormat { Text, Json };

struct LogSettings {
  base::LogLevel level = base::LogLevel::Info;
  LogFormat format = LogFormat::Text;
  std::size_t queueLines = 8192;
  int fd = 2;  // stderr
};

class ServerLog {
 public:
  explicit ServerLog(const LogSettings& settings);
  // Gives the queue a moment to be written; a stalled output is left behind rather than waited for.
  ~ServerLog();
  ServerLog(const ServerLog&) = delete;
  ServerLog& operator=(const ServerLog&) = delete;

  void request(const RequestRecord& record);
  void write(base::LogLevel level, std::string_view area, std::string_view message);
  std::uint64_t dropped() const;

  // The payload of a request's line, without the timestamp and level: for tests.
  static std::string requestLine(const RequestRecord& record, LogFormat format);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
  LogSettings settings_;
};

std::optional<base::LogLevel> parseLogLevel(std::string_view name);

}  // namespace vandrel::server
