/*
 * Runs the server binary as a child process and learns its address by polling the log file its
 * output goes to. The constructor returns when the address appears, the child exits or 30 seconds
 * pass; an empty baseUrl_ marks the last two. Once the child is reaped pid_ is -1, so no later
 * signal can hit a reused process id.
 */
#include "server/server_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace vandrel::server::test {

ServerProcess::ServerProcess(const std::filesystem::path& dataDir, const std::string& database,
                             ProcessOptions options)
    : dataDir_(dataDir) {
  std::filesystem::create_directories(dataDir_);
  int run = 0;
  // Claimed with O_EXCL: processes started at once on one folder get a log each.
  for (int fd = -1; fd < 0;) {
    logFile_ = dataDir_ / ("run-" + std::to_string(++run) + ".log");
    fd = ::open(logFile_.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) ::close(fd);
    // A taken name means trying the next number, so a restart keeps earlier logs; other errors end
    // the search.
    if (fd < 0 && errno != EEXIST) break;
  }
  std::vector<std::string> args = {VANDREL_SERVER_BINARY, "--listen", options.listen, "--data-dir",
                                   dataDir_.string()};
  if (!database.empty()) args.insert(args.end(), {"--database", database});
  // The tests' players upload far faster than a person plays.
  args.insert(args.end(), {"--uploads-per-minute", "0"});
  args.insert(args.end(), options.arguments.begin(), options.arguments.end());
  int stalled[2] = {-1, -1};
  if (options.stalledLog && pipe(stalled) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    int fd = ::open(logFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 1);
    // Only stderr goes to the pipe; stdout stays in the file, where the address is looked for.
    dup2(options.stalledLog ? stalled[1] : fd, 2);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // _exit skips the exit handlers and buffers copied from the test process.
    _exit(127);
  }
  if (options.stalledLog) {
    ::close(stalled[1]);
    // Kept open but never read: the child's writes block once the pipe is full, whereas closing it
    // would make them fail.
    stalledPipe_ = stalled[0];
  }
  const std::string marker = "listening on ";
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    std::string text = log();
    if (auto at = text.find(marker); at != std::string::npos) {
      auto end = text.find_first_of(" \n", at + marker.size());
      // The log may be read in mid-write, so an address counts only once a space or newline
      // follows it.
      if (end != std::string::npos) {
        baseUrl_ = text.substr(at + marker.size(), end - at - marker.size());
        return;
      }
    }
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

ServerProcess::~ServerProcess() {
  if (pid_ > 0) stop(SIGKILL);
  if (stalledPipe_ >= 0) ::close(stalledPipe_);
}

void ServerProcess::signal(int number) const {
  if (pid_ > 0) kill(pid_, number);
}

int ServerProcess::stop(int signal) {
  if (pid_ <= 0) return -1;
  kill(pid_, signal);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Death by a signal is reported as a shell does: SIGKILL, 9, gives 137.
  return 128 + WTERMSIG(status);
}

std::string ServerProcess::log() const {
  std::ifstream in(logFile_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace vandrel::server::test
