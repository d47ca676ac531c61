/*
 * Carries request records and the platform's log messages to one file descriptor through an spdlog
 * queue with a single worker thread. request() and write() build the payload on the caller's
 * thread; the worker adds time and level by the pattern and FdSink writes the line. The payload's
 * shape must match the pattern chosen in the constructor, so both depend on the same format
 * setting. Construction redirects base::Log here, and destruction undoes that before it drains the
 * queue.
 */
#include "server/ops/server_log.hpp"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include <spdlog/async.h>
#include <spdlog/async_logger.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/base_sink.h>
#include <nlohmann/json.hpp>

namespace vandrel::server {
namespace {

// Writes whole lines to a descriptor; only the log's own thread calls it.
class FdSink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
 public:
  explicit FdSink(int fd) : fd_(fd) {}

 protected:
  void sink_it_(const spdlog::details::log_msg& message) override {
    spdlog::memory_buf_t line;
    formatter_->format(message, line);
    const char* data = line.data();
    std::size_t left = line.size();
    while (left > 0) {
      // A write may take only part of the line: after 60 of 100 bytes the loop goes on with the
      // other 40.
      ssize_t written = ::write(fd_, data, left);
      if (written < 0) {
        if (errno == EINTR) continue;
        return;  // a closed output loses the line, never the server
      }
      data += written;
      left -= static_cast<std::size_t>(written);
    }
  }
  void flush_() override {}

 private:
  int fd_;
};

spdlog::level::level_enum toSpdlog(base::LogLevel level) {
  switch (level) {
    case base::LogLevel::Debug:
      return spdlog::level::debug;
    case base::LogLevel::Info:
      return spdlog::level::info;
    case base::LogLevel::Warning:
      return spdlog::level::warn;
    case base::LogLevel::Error:
      return spdlog::level::err;
  }
  // Reached only by a value outside the enumerators.
  return spdlog::level::info;
}

std::string jsonText(std::string_view text) {
  // Returns the text with its quotes. The replace handler matters because dump() throws on invalid
  // UTF-8 by default, and log text may hold any bytes.
  return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Logs that could not be flushed at exit keep their thread: joining it would wait forever on the
// stalled output. They are let go, not destroyed, and the process ends around them.
std::vector<std::shared_ptr<void>>& abandoned() {
  // Allocated and never deleted, so static destruction at exit can't release the pool and join its
  // thread after all.
  static auto* kept = new std::vector<std::shared_ptr<void>>();
  return *kept;
}

constexpr std::size_t kMessageBytes = 2048;

}  // namespace

struct ServerLog::Parts {
  std::shared_ptr<spdlog::details::thread_pool> pool;
  std::shared_ptr<spdlog::async_logger> logger;
  int platformSink = -1;
};

ServerLog::ServerLog(const LogSettings& settings) : parts_(std::make_unique<Parts>()), settings_(settings) {
  // One worker keeps lines in queue order and lets FdSink do without a mutex.
  parts_->pool = std::make_shared<spdlog::details::thread_pool>(settings.queueLines, 1);
  auto sink = std::make_shared<FdSink>(settings.fd);
  // In the JSON pattern %v stands directly inside the braces, so a payload must be bare members
  // such as "area":"x","message":"y", with no braces of its own.
  std::string pattern = settings.format == LogFormat::Json
                            ? R"({"time":"%Y-%m-%dT%H:%M:%S.%eZ","level":"%l",%v})"
                            : "%Y-%m-%dT%H:%M:%S.%eZ %l %v";
  sink->set_formatter(
      std::make_unique<spdlog::pattern_formatter>(pattern, spdlog::pattern_time_type::utc, "\n"));
  // When the queue is full the oldest waiting line is overwritten, so logging never blocks a
  // request on a slow output; dropped() reports how many were lost.
  parts_->logger = std::make_shared<spdlog::async_logger>("vandrel-server", sink, parts_->pool,
                                                          spdlog::async_overflow_policy::overrun_oldest);
  parts_->logger->set_level(toSpdlog(settings.level));
  base::Log::setMinLevel(settings.level);
  base::Log::setStderrEnabled(false);
  // The callback holds this object's address, so the sink must be removed before parts_ goes away.
  parts_->platformSink =
      base::Log::addSink([this](base::LogLevel level, std::string_view area, std::string_view message) {
        write(level, area, message);
      });
}

ServerLog::~ServerLog() {
  // First stop new platform messages, or the queue could keep filling while the loop below waits
  // for it to empty.
  base::Log::removeSink(parts_->platformSink);
  base::Log::setStderrEnabled(true);
  // Waits at most one second, checking every 5 ms, so a stalled output can't hold up shutdown.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (parts_->pool->queue_size() > 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (parts_->pool->queue_size() > 0) {
    // The extra references outlive parts_, so the pool's destructor, which joins the worker,
    // doesn't run.
    abandoned().push_back(parts_->logger);
    abandoned().push_back(parts_->pool);
  }
}

std::string ServerLog::requestLine(const RequestRecord& r, LogFormat format) {
  // Members without braces, as the JSON pattern expects. Numbers go in bare, while strings pass
  // through jsonText() for quoting.
  if (format == LogFormat::Json)
    return "\"request_id\":" + jsonText(r.requestId) + ",\"method\":" + jsonText(r.method) +
           ",\"path\":" + jsonText(r.path) + ",\"status\":" + std::to_string(r.status) +
           ",\"request_bytes\":" + std::to_string(r.requestBytes) +
           ",\"response_bytes\":" + std::to_string(r.responseBytes) +
           ",\"micros\":" + std::to_string(r.micros) + ",\"peer\":" + jsonText(r.peer);
  return "request " + r.requestId + " " + r.method + " " + r.path + " " + std::to_string(r.status) +
         " in=" + std::to_string(r.requestBytes) + " out=" + std::to_string(r.responseBytes) + " " +
         std::to_string(r.micros) + "us " + r.peer;
}

void ServerLog::request(const RequestRecord& record) {
  // Checked before requestLine(), so a level above info saves building the text as well as
  // queueing it.
  if (!parts_->logger->should_log(spdlog::level::info)) return;
  parts_->logger->log(spdlog::level::info, requestLine(record, settings_.format));
}

void ServerLog::write(base::LogLevel level, std::string_view area, std::string_view message) {
  auto spdLevel = toSpdlog(level);
  if (!parts_->logger->should_log(spdLevel)) return;
  // A library's error over several lines (libpq's) stays one line, and no message grows a line
  // past a bound.
  std::string text = oneLine(message);
  // The cut counts bytes and may split a UTF-8 character; in JSON, jsonText() replaces the broken
  // remainder. It runs after oneLine(), so the bound applies to the joined text.
  if (text.size() > kMessageBytes) text = text.substr(0, kMessageBytes) + "...";
  if (settings_.format == LogFormat::Json)
    parts_->logger->log(spdLevel, "\"area\":" + jsonText(area) + ",\"message\":" + jsonText(text));
  else
    parts_->logger->log(spdLevel, std::string(area) + ": " + text);
}

std::uint64_t ServerLog::dropped() const {
  return parts_->pool->overrun_counter();
}

// Matches exact lower-case names only; anything else, the empty string included, gives nullopt and
// leaves the decision to the caller.
std::optional<base::LogLevel> parseLogLevel(std::string_view name) {
  if (name == "debug") return base::LogLevel::Debug;
  if (name == "info") return base::LogLevel::Info;
  if (name == "warning" || name == "warn") return base::LogLevel::Warning;
  if (name == "error") return base::LogLevel::Error;
  return std::nullopt;
}

}  // namespace vandrel::server
