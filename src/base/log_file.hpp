#pragma once
// The log file in the data folder: every log line of a run, appended with its local time, so a
// player's report can carry what happened. At open a file past kLogFileLimit becomes
// vandrel.log.1 (replacing the one before), so the folder keeps at most two runs' worth.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>

#include "base/result.hpp"

namespace vandrel::base {

inline constexpr const char* kLogFileName = "vandrel.log";
inline constexpr std::uintmax_t kLogFileLimit = 1024 * 1024;

class LogFile {
 public:
  // Starts writing every log line to folder/vandrel.log until destroyed.
  static Result<std::unique_ptr<LogFile>> open(const std::filesystem::path& folder);
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

 private:
  explicit LogFile(std::FILE* file) : file_(file) {}
  void append(std::string_view line);

  std::mutex mutex_;  // the embedded server logs from its own threads
  std::FILE* file_;
  int sink_ = 0;
};

}  // namespace vandrel::base
