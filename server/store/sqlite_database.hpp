#pragma once
// A connection to one SQLite file (WAL, foreign keys on, a busy timeout).

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "server/store/sql_connection.hpp"

struct sqlite3;

namespace vandrel::server {

class SqliteDatabase final : public Database {
 public:
  // Opens, creating the file when missing.
  static std::unique_ptr<SqliteDatabase> open(const std::filesystem::path& file, int busyTimeoutMs);
  ~SqliteDatabase() override;
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  SqlDialect dialect() const override { return SqlDialect::sqlite; }
  Statement& prepare(std::string_view sql) override;
  void execute(const std::string& sql) override;
  std::int64_t lastInsertId() override;
  // BEGIN IMMEDIATE: the write lock from the start, so a read-then-write never meets a busy
  // snapshot. SQLite has one writer at a time.
  void begin() override;
  void commit() override;
  void rollback() override;
  // Called after every commit with the log's size in frames; replaces the automatic checkpoint.
  void setWalHook(int (*hook)(void*, sqlite3*, const char*, int), void* context);

 private:
  explicit SqliteDatabase(sqlite3* db) : db_(db) {}
  sqlite3* db_;
  std::map<std::string, std::unique_ptr<Statement>, std::less<>> statements_;
};

}  // namespace vandrel::server
