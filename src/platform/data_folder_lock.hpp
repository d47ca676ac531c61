#pragma once
// One writer per data folder: the first copy of the game takes an exclusive lock on a file in the
// folder (flock) and holds it until it exits; the kernel drops it when the process ends, however it
// ends. A second copy finds the lock held and must not write the folder's preferences.

#include <filesystem>
#include <memory>
#include <string>

namespace vandrel::platform {

class DataFolderLock {
 public:
  enum class State {
    Held,           // this process is the folder's writer
    HeldElsewhere,  // another process holds it
    Unavailable,    // the lock file cannot be made (read-only or full medium): nobody can hold it
  };

  // Takes the lock on `folder`/instance.lock without waiting.
  static std::unique_ptr<DataFolderLock> acquire(const std::filesystem::path& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  State state() const { return state_; }
  // Why the lock is not held, or the holder's process id as the lock file names it.
  const std::string& detail() const { return detail_; }

  static constexpr const char* kFileName = "instance.lock";

 private:
  DataFolderLock() = default;
  int fd_ = -1;
  State state_ = State::Unavailable;
  std::string detail_;
};

}  // namespace vandrel::platform
