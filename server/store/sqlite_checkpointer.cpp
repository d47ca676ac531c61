#include "server/store/sqlite_checkpointer.hpp"

#include <sqlite3.h>

namespace vandrel::server {
namespace {

// SQLite's own threshold: about 4 MB of log with 4 KiB pages.
constexpr int kCheckpointFrames = 1000;

}  // namespace

Checkpointer::Checkpointer(std::filesystem::path file, int busyTimeoutMs)
    : file_(std::move(file)), busyTimeoutMs_(busyTimeoutMs), thread_([this] { run(); }) {}

Checkpointer::~Checkpointer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void Checkpointer::attach(SqliteDatabase& db) {
  db.setWalHook(
      [](void* self, sqlite3*, const char*, int frames) {
        static_cast<Checkpointer*>(self)->committed(frames);
        return SQLITE_OK;
      },
      this);
}

void Checkpointer::committed(int walFrames) {
  if (walFrames < kCheckpointFrames) return;
  {
    std::lock_guard lock(mutex_);
    if (due_) return;
    due_ = true;
  }
  wake_.notify_one();
}

void Checkpointer::run() {
  std::unique_ptr<SqliteDatabase> db;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return due_ || stopping_; });
    if (stopping_) return;
    due_ = false;
    lock.unlock();
    try {
      if (!db) db = SqliteDatabase::open(file_, busyTimeoutMs_);
      // Passive: never waits for readers or writers; what it cannot copy now waits for the next.
      db->execute("PRAGMA wal_checkpoint(PASSIVE)");
    } catch (const StorageError&) {
      db.reset();  // tried again after the next commits
    }
    lock.lock();
  }
}

}  // namespace vandrel::server
