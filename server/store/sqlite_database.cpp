/*
 * Wraps one SQLite connection and its prepared statements behind the Statement interface, turning
 * SQLite's error codes into StorageError. A query goes from prepare, which finds or compiles the
 * statement, through bind to step or run, and its columns are readable only while step has just
 * returned true. Statements are kept by their SQL text for the life of the connection, so equal
 * text shares one object and must not be used for two reads at once.
 */
#include "server/store/sqlite_database.hpp"

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace vandrel::server {
namespace {

// Must run before any other call on the connection, as SQLite keeps only the latest error message.
[[noreturn]] void fail(sqlite3* db, std::string_view what) {
  throw StorageError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "no database"));
}

// SQLite's own busy time-out sleeps 1, 2, 5, 10 ... 100 ms between tries, so under a burst of
// writers a transaction that waits at all waits milliseconds. Writers here hold the lock for
// tens of microseconds: try again every 50 us for the first 20 ms, then every millisecond,
// until the time-out.
int waitForLock(void* timeoutMs, int tries) {
  constexpr int kFastTries = 400;
  auto limit = std::chrono::milliseconds(reinterpret_cast<std::intptr_t>(timeoutMs));
  // Adds up the sleeps asked for so far rather than reading a clock: try 500 counts as 20 + 100 =
  // 120 ms. The real wait can be longer, since a sleep may overrun.
  auto waited = tries < kFastTries
                    ? std::chrono::microseconds(50) * tries
                    : std::chrono::milliseconds(20) + std::chrono::milliseconds(tries - kFastTries);
  // Returning 0 makes SQLite give up with a busy error, which reaches the caller as a
  // StorageError. A time-out of 0 gives up on the first try.
  if (waited >= limit) return 0;
  std::this_thread::sleep_for(tries < kFastTries ? std::chrono::microseconds(50)
                                                 : std::chrono::microseconds(1000));
  return 1;
}

// Owns the compiled statement but only borrows the connection, so it must be destroyed before the
// connection closes.
class SqliteStatement final : public Statement {
 public:
  SqliteStatement(sqlite3_stmt* statement, sqlite3* db) : statement_(statement), db_(db) {}
  ~SqliteStatement() override;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  Statement& reset() override;
  Statement& bind(int index, const SqlValue& value) override;
  bool step() override;
  void run() override;
  bool isNull(int column) const override;
  std::int64_t integer(int column) const override;
  double real(int column) const override;
  std::string text(int column) const override;

 private:
  sqlite3_stmt* statement_;
  sqlite3* db_;
};

SqliteStatement::~SqliteStatement() {
  sqlite3_finalize(statement_);
}

Statement& SqliteStatement::reset() {
  sqlite3_reset(statement_);
  // sqlite3_reset keeps the old values; clearing them makes a parameter that is not bound again
  // NULL instead of a leftover from the last use.
  sqlite3_clear_bindings(statement_);
  return *this;
}

// Parameters count from 1, whereas columns count from 0. SQLITE_TRANSIENT has SQLite copy text and
// blobs, so the caller's buffers need not outlive the call.
Statement& SqliteStatement::bind(int index, const SqlValue& value) {
  int rc = std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::nullptr_t>)
          return sqlite3_bind_null(statement_, index);
        else if constexpr (std::is_same_v<T, std::int64_t>)
          return sqlite3_bind_int64(statement_, index, v);
        else if constexpr (std::is_same_v<T, double>)
          return sqlite3_bind_double(statement_, index, v);
        else if constexpr (std::is_same_v<T, std::string_view>)
          return sqlite3_bind_text64(statement_, index, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        else
          return sqlite3_bind_blob64(statement_, index, v.bytes.data(), v.bytes.size(), SQLITE_TRANSIENT);
      },
      value);
  if (rc != SQLITE_OK) fail(db_, "bind");
  return *this;
}

bool SqliteStatement::step() {
  int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // Copied before the reset, which may replace the message. The reset itself leaves the cached
  // statement fit for another use after the throw.
  std::string message = sqlite3_errmsg(db_);
  sqlite3_reset(statement_);
  throw StorageError("step: " + message);
}

void SqliteStatement::run() {
  while (step()) {
  }
  // SQLite refuses new bindings on a statement that has run and not been reset, so this lets
  // addFriend bind and run its insert twice.
  sqlite3_reset(statement_);
}

bool SqliteStatement::isNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::int64_t SqliteStatement::integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

double SqliteStatement::real(int column) const {
  return sqlite3_column_double(statement_, column);
}

// Copies by length, so zero bytes inside the value survive. NULL and empty text both come out as
// an empty string; isNull tells them apart.
std::string SqliteStatement::text(int column) const {
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
  int size = sqlite3_column_bytes(statement_, column);
  return bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
}

}  // namespace

// SQLITE_OPEN_NOMUTEX turns off SQLite's own locking of the connection, so only one thread may use
// it at a time.
std::unique_ptr<SqliteDatabase> SqliteDatabase::open(const std::filesystem::path& file, int busyTimeoutMs) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // SQLite usually returns a handle even when opening fails. Wrapping it before the check lets the
  // destructor close it when fail throws.
  std::unique_ptr<SqliteDatabase> out(new SqliteDatabase(db));
  if (rc != SQLITE_OK) fail(db, "open " + file.string());
  sqlite3_busy_handler(db, waitForLock, reinterpret_cast<void*>(static_cast<std::intptr_t>(busyTimeoutMs)));
  sqlite3_extended_result_codes(db, 1);
  out->execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
  return out;
}

SqliteDatabase::~SqliteDatabase() {
  // The statements go first: sqlite3_close refuses to close a connection that still has
  // unfinalised ones.
  statements_.clear();
  sqlite3_close(db_);
}

// The reference stays valid while the connection lives, but a second call with the same text
// resets it and drops its bindings and any rows not yet read.
Statement& SqliteDatabase::prepare(std::string_view sql) {
  auto it = statements_.find(sql);
  if (it != statements_.end()) return it->second->reset();
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                         nullptr) != SQLITE_OK)
    fail(db_, "prepare");
  auto& slot = statements_[std::string(sql)];
  slot = std::make_unique<SqliteStatement>(statement, db_);
  return *slot;
}

void SqliteDatabase::execute(const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw StorageError("execute: " + message);
  }
}

void SqliteDatabase::setWalHook(int (*hook)(void*, sqlite3*, const char*, int), void* context) {
  sqlite3_wal_hook(db_, hook, context);
}

std::int64_t SqliteDatabase::lastInsertId() {
  return sqlite3_last_insert_rowid(db_);
}

// IMMEDIATE takes the write lock at the start, so the waiting happens here and not at the first
// write, after the transaction has already read.
void SqliteDatabase::begin() {
  prepare("BEGIN IMMEDIATE").run();
}

void SqliteDatabase::commit() {
  prepare("COMMIT").run();
}

void SqliteDatabase::rollback() {
  prepare("ROLLBACK").run();
}

}  // namespace vandrel::server
