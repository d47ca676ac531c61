#pragma once
// The vandrel-server executable run as a child process on a data folder, for what only a real
// process shows: signals, kill -9, a restart, its log.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vandrel::server::test {

struct ProcessOptions {
  std::vector<std::string> arguments;  // after --listen and --data-dir
  // The server's stderr (its log) a pipe that nobody reads: a stalled log collector.
  bool stalledLog = false;
  std::string listen = "127.0.0.1:0";
};

class ServerProcess {
 public:
  // Starts the server on 127.0.0.1 (a free port) and waits until it listens; its output goes to
  // DIR/run-N.log, N counting starts on that folder. A start that fails is reported by
  // baseUrl() staying empty. `database`: a PostgreSQL URI for --database, else SQLite.
  explicit ServerProcess(const std::filesystem::path& dataDir, const std::string& database = {},
                         ProcessOptions options = {});
  ~ServerProcess();  // kills what still runs
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  const std::string& baseUrl() const { return baseUrl_; }
  std::filesystem::path caFile() const { return dataDir_ / "tls" / "ca.pem"; }
  // Sends the signal and waits: the exit code, or 128 + the signal that ended it.
  int stop(int signal);
  void signal(int number) const;  // sends it and returns at once
  pid_t pid() const { return pid_; }
  std::string log() const;

 private:
  std::filesystem::path dataDir_;
  std::filesystem::path logFile_;
  pid_t pid_ = -1;
  int stalledPipe_ = -1;  // the read end, kept open and never read
  std::string baseUrl_;
};

}  // namespace vandrel::server::test
