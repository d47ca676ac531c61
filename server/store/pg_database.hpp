#pragma once
// A connection to PostgreSQL through libpq. Statements are prepared once per connection (and per
// set of parameter types) with `?` / `?N` turned into `$N`; values always travel as parameters.
// Every transaction runs SERIALIZABLE: PostgreSQL then lets concurrent callers through only when
// the outcome equals some order of one caller at a time, and fails the others with SQLSTATE
// 40001, thrown as StorageConflict for the caller to retry. A statement outside a transaction is
// a single write or read that is atomic by itself (READ COMMITTED, as in SQLite's autocommit): a
// last-seen time written by many requests at once then waits for the row instead of failing.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "server/store/pg_settings.hpp"
#include "server/store/sql_connection.hpp"

struct pg_conn;
struct pg_result;

namespace vandrel::server {

// A serialization failure or deadlock: nothing was written, running the call again may succeed.
struct StorageConflict : StorageError {
  using StorageError::StorageError;
};

// The connection was found lost before the call's first statement went out: nothing of the call
// reached the database, so it may run once more on a new connection.
struct StorageUnreached : StorageError {
  using StorageError::StorageError;
};

class PgDatabase final : public Database {
 public:
  // `uri` is a libpq connection string or URI ("postgresql://...").
  static std::unique_ptr<PgDatabase> open(const std::string& uri, const PgTimeouts& timeouts = {});
  ~PgDatabase() override;
  PgDatabase(const PgDatabase&) = delete;
  PgDatabase& operator=(const PgDatabase&) = delete;

  SqlDialect dialect() const override { return SqlDialect::postgresql; }
  Statement& prepare(std::string_view sql) override;
  void execute(const std::string& sql) override;
  std::int64_t lastInsertId() override;
  bool usable() const override;
  bool alive() override;
  void begin() override;
  void commit() override;
  void rollback() override;

  // For the statements: the server-side name of `sql` prepared with these parameter types.
  const std::string& preparedName(const std::string& sql, const std::string& typeKey, const unsigned* types,
                                  int count);
  pg_conn* connection() const { return conn_; }
  // Sends what `send` queues (it returns libpq's 0 on failure) and waits, within the statement
  // time-out, for every result of it; the last one, or the first failure, is checked and kept.
  // A call that times out leaves the connection unusable.
  // The caller owns the result (PQclear).
  pg_result* run(const std::function<int(pg_conn*)>& send, const char* what);

 private:
  PgDatabase(pg_conn* conn, const PgTimeouts& timeouts) : conn_(conn), timeouts_(timeouts) {}
  pg_conn* conn_;
  PgTimeouts timeouts_;
  bool broken_ = false;
  bool used_ = false;  // a statement went out since the connection was lent
  std::map<std::string, std::unique_ptr<Statement>, std::less<>> statements_;
  std::map<std::string, std::string> prepared_;  // sql + types -> name
};

// Turns `?` and `?N` placeholders into `$N` (outside quoted text), as SQLite numbers them; how
// many parameters the statement takes goes to `parameters`.
std::string toPostgresqlPlaceholders(std::string_view sql, int* parameters = nullptr);

}  // namespace vandrel::server
