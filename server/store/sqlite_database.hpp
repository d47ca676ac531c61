#pragma once
// A thin owner of one SQLite connection: prepared statements cached by their text, binding by
// position, and a transaction guard. Every failure throws StorageError.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "server/store/repository.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace vandrel::server {

// Bound as BLOB when wrapped in Blob, as TEXT otherwise.
struct Blob {
  std::string_view bytes;
};
using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string_view, Blob>;

template <typename T>
SqlValue orNull(const std::optional<T>& value) {
  if (!value) return nullptr;
  if constexpr (std::is_same_v<T, std::string>)
    return std::string_view(*value);
  else
    return *value;
}

class Statement {
 public:
  explicit Statement(sqlite3_stmt* statement, sqlite3* db) : statement_(statement), db_(db) {}
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Clears earlier bindings and results.
  Statement& reset();
  Statement& bind(int index, const SqlValue& value);
  template <typename... Values>
  Statement& bindAll(const Values&... values) {
    reset();
    int i = 1;
    (bind(i++, SqlValue(values)), ...);
    return *this;
  }
  // True while a row is there to read.
  bool step();
  // Runs to the end.
  void run();

  bool isNull(int column) const;
  std::int64_t integer(int column) const;
  double real(int column) const;
  std::string text(int column) const;
  std::optional<std::string> optionalText(int column) const;
  std::optional<std::int64_t> optionalInteger(int column) const;

 private:
  sqlite3_stmt* statement_;
  sqlite3* db_;
};

class Database {
 public:
  // Opens (creating when missing) in WAL mode with foreign keys on and a busy timeout.
  static std::unique_ptr<Database> open(const std::filesystem::path& file, int busyTimeoutMs);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // The cached prepared statement for this text.
  Statement& prepare(std::string_view sql);
  // Statements without parameters and without results (schema changes).
  void execute(const std::string& sql);
  std::int64_t lastInsertId() const;
  // Called after every commit with the log's size in frames; replaces the automatic checkpoint.
  void setWalHook(int (*hook)(void*, sqlite3*, const char*, int), void* context);

 private:
  explicit Database(sqlite3* db) : db_(db) {}
  sqlite3* db_;
  std::map<std::string, std::unique_ptr<Statement>, std::less<>> statements_;
};

// BEGIN IMMEDIATE (the write lock from the start, so a read-then-write never meets a busy
// snapshot); rolled back unless committed.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();

 private:
  Database& db_;
  bool done_ = false;
};

}  // namespace vandrel::server
