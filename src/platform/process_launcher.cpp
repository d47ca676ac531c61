/*
 * Looks up and starts helper programs, passes them their input through a pipe and collects them
 * after they end. launch() notes each started child in children_, and reap() removes those that
 * are done; until then an ended child stays behind as a zombie.
 */
#include "platform/process_launcher.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "base/log.hpp"

extern char** environ;

namespace vandrel::platform {

// Collects what has already ended; helpers still running are left to run on.
PosixProcessLauncher::~PosixProcessLauncher() {
  reap();
}

bool PosixProcessLauncher::available(std::string_view program) const {
  // Bare names only: a name with a slash would not be looked up on PATH.
  if (program.empty() || program.find('/') != std::string_view::npos) return false;
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (dir.empty()) continue;
    std::string candidate = dir + "/" + std::string(program);
    if (::access(candidate.c_str(), X_OK) == 0) return true;
  }
  return false;
}

bool PosixProcessLauncher::hasDisplay() const {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

bool PosixProcessLauncher::launch(const std::vector<std::string>& argv, std::string_view input) {
  if (argv.empty()) return false;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  int fds[2] = {-1, -1};
  // Close-on-exec keeps the child from inheriting the write end, which would hide the end of its
  // input from it. The dup2 copy on standard input does not carry the flag and stays open.
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[0]);
  // posix_spawnp returns the error number itself, so the message is made from rc and not from
  // errno.
  if (rc != 0) {
    ::close(fds[1]);
    base::logWarning("platform", "cannot start " + argv[0] + ": " + std::strerror(rc));
    return false;
  }
  // Small texts only (a share text): they fit the pipe, so this never blocks.
  std::size_t written = 0;
  while (written < input.size()) {
    ssize_t n = ::write(fds[1], input.data() + written, input.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  ::close(fds[1]);
  children_.push_back(pid);
  return true;
}

void PosixProcessLauncher::reap() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    // 0 means still running, so the pid stays. The pid itself (ended and now collected) or -1 (no
    // such child to wait for) removes it.
    return ::waitpid(pid, &status, WNOHANG) != 0;
  });
}

}  // namespace vandrel::platform
