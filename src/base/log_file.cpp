/*
 * Appends the program's log lines to a file by registering a sink with Log for as long as the
 * LogFile lives. Each line is stamped and written under the object's mutex.
 */
#include "base/log_file.hpp"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include "base/log.hpp"

namespace vandrel::base {

Result<std::unique_ptr<LogFile>> LogFile::open(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / kLogFileName;
  std::error_code ec;
  // For a missing file file_size() returns the largest value and sets ec, hence the !ec. The
  // rename comes before fopen, or the stream would go on writing to the renamed file.
  if (std::filesystem::file_size(path, ec) > kLogFileLimit && !ec)
    std::filesystem::rename(path, folder / (std::string(kLogFileName) + ".1"), ec);
  std::FILE* file = std::fopen(path.c_str(), "a");  // O_APPEND: a second copy's lines interleave whole
  if (!file) return fail("cannot write the log file " + path.string() + ": " + std::strerror(errno));
  std::unique_ptr<LogFile> log(new LogFile(file));
  // The sink holds a bare pointer, which stays valid when the unique_ptr is moved because the
  // object itself does not move.
  log->sink_ =
      Log::addSink([raw = log.get()](LogLevel level, std::string_view area, std::string_view message) {
        raw->append(formatLogLine(level, area, message));
      });
  return log;
}

LogFile::~LogFile() {
  Log::removeSink(sink_);
  std::lock_guard lock(mutex_);
  std::fclose(file_);
}

void LogFile::append(std::string_view line) {
  char stamp[32] = "";
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &local);
  std::lock_guard lock(mutex_);
  std::fprintf(file_, "%s%.*s\n", stamp, static_cast<int>(line.size()), line.data());
  std::fflush(file_);
}

}  // namespace vandrel::base
