#include "platform/data_folder_lock.hpp"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vandrel::platform {

std::unique_ptr<DataFolderLock> DataFolderLock::acquire(const std::filesystem::path& folder) {
  std::unique_ptr<DataFolderLock> lock(new DataFolderLock());
  const std::filesystem::path file = folder / kFileName;
  // Close-on-exec: helper programs the game starts must not inherit (and keep) the lock.
  lock->fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lock->fd_ < 0) {
    lock->state_ = State::Unavailable;
    lock->detail_ = "cannot open " + file.string() + ": " + std::strerror(errno);
    return lock;
  }
  if (::flock(lock->fd_, LOCK_EX | LOCK_NB) != 0) {
    int error = errno;
    char holder[32] = {};
    ssize_t n = ::pread(lock->fd_, holder, sizeof holder - 1, 0);
    std::string pid = n > 0 ? std::string(holder, static_cast<std::size_t>(n)) : std::string();
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    lock->state_ = error == EWOULDBLOCK ? State::HeldElsewhere : State::Unavailable;
    lock->detail_ = error == EWOULDBLOCK ? (pid.empty() ? "another process" : "process " + pid)
                                         : "cannot lock " + file.string() + ": " + std::strerror(error);
    ::close(lock->fd_);
    lock->fd_ = -1;
    return lock;
  }
  lock->state_ = State::Held;
  // The holder's id, for the message a second copy gives; a full disk may refuse it, which is harmless.
  std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(lock->fd_, 0) == 0) {
    [[maybe_unused]] ssize_t written = ::pwrite(lock->fd_, pid.data(), pid.size(), 0);
  }
  return lock;
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace vandrel::platform
