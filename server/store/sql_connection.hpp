#pragma once
// One connection to the server's database, whichever engine: prepared statements cached by their
// text with `?` / `?N` parameters bound by position, a transaction guard, and the dialect for the
// few statements (schema) that differ. Every failure throws StorageError.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "server/store/repository.hpp"

namespace vandrel::server {

enum class SqlDialect { sqlite, postgresql };

// Bound as BLOB / bytea when wrapped in Blob, as TEXT otherwise.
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
  virtual ~Statement() = default;

  // Clears earlier bindings and results.
  virtual Statement& reset() = 0;
  virtual Statement& bind(int index, const SqlValue& value) = 0;
  template <typename... Values>
  Statement& bindAll(const Values&... values) {
    reset();
    int i = 1;
    (bind(i++, SqlValue(values)), ...);
    return *this;
  }
  // True while a row is there to read.
  virtual bool step() = 0;
  // Runs to the end.
  virtual void run() = 0;

  virtual bool isNull(int column) const = 0;
  virtual std::int64_t integer(int column) const = 0;
  virtual double real(int column) const = 0;
  // Text, or the raw bytes of a BLOB / bytea.
  virtual std::string text(int column) const = 0;
  std::optional<std::string> optionalText(int column) const {
    if (isNull(column)) return std::nullopt;
    return text(column);
  }
  std::optional<std::int64_t> optionalInteger(int column) const {
    if (isNull(column)) return std::nullopt;
    return integer(column);
  }
};

class Database {
 public:
  virtual ~Database() = default;
  virtual SqlDialect dialect() const = 0;

  // The cached prepared statement for this text.
  virtual Statement& prepare(std::string_view sql) = 0;
  // Statements without parameters whose results are dropped (schema changes, locks).
  virtual void execute(const std::string& sql) = 0;
  // The id the last insert into a table with a generated id gave.
  virtual std::int64_t lastInsertId() = 0;
  // False once the connection is lost: a pool drops it rather than lending it again.
  virtual bool usable() const { return true; }
  // Before an idle connection is lent again: false when it was lost meanwhile (the database
  // restarted, the network dropped it), so the pool connects afresh instead.
  virtual bool alive() { return usable(); }

  // A transaction in which a read-then-write sees no other writer's change in between.
  virtual void begin() = 0;
  virtual void commit() = 0;
  virtual void rollback() = 0;
};

// Rolled back unless committed.
class Transaction {
 public:
  explicit Transaction(Database& db) : db_(db) { db_.begin(); }
  ~Transaction() {
    if (done_) return;
    try {
      db_.rollback();
    } catch (const StorageError&) {
      // The connection already rolled back (a failed commit or a lost connection does so itself).
    }
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit() {
    db_.commit();
    done_ = true;
  }

 private:
  Database& db_;
  bool done_ = false;
};

}  // namespace vandrel::server
