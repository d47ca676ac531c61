#pragma once
// Copies the write-ahead log back into the database file on a thread of its own. SQLite would do
// it inside whichever request's commit crossed the threshold, with two fsyncs on that request's
// time; here every commit only notes the log's size and this thread does the work.

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "server/store/sqlite_database.hpp"

namespace vandrel::server {

class Checkpointer {
 public:
  Checkpointer(std::filesystem::path file, int busyTimeoutMs);
  ~Checkpointer();
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  // Makes the connection's commits report to this checkpointer instead of checkpointing.
  void attach(SqliteDatabase& db);

 private:
  void committed(int walFrames);
  void run();

  std::filesystem::path file_;
  int busyTimeoutMs_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool due_ = false, stopping_ = false;
  std::thread thread_;
};

}  // namespace vandrel::server
