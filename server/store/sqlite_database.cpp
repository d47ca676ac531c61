#include "server/store/sqlite_database.hpp"

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace vandrel::server {
namespace {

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
  auto waited = tries < kFastTries
                    ? std::chrono::microseconds(50) * tries
                    : std::chrono::milliseconds(20) + std::chrono::milliseconds(tries - kFastTries);
  if (waited >= limit) return 0;
  std::this_thread::sleep_for(tries < kFastTries ? std::chrono::microseconds(50)
                                                 : std::chrono::microseconds(1000));
  return 1;
}

}  // namespace

Statement::~Statement() {
  sqlite3_finalize(statement_);
}

Statement& Statement::reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
  return *this;
}

Statement& Statement::bind(int index, const SqlValue& value) {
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

bool Statement::step() {
  int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  std::string message = sqlite3_errmsg(db_);
  sqlite3_reset(statement_);
  throw StorageError("step: " + message);
}

void Statement::run() {
  while (step()) {
  }
  sqlite3_reset(statement_);
}

bool Statement::isNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::int64_t Statement::integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

double Statement::real(int column) const {
  return sqlite3_column_double(statement_, column);
}

std::string Statement::text(int column) const {
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
  int size = sqlite3_column_bytes(statement_, column);
  return bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
}

std::optional<std::string> Statement::optionalText(int column) const {
  if (isNull(column)) return std::nullopt;
  return text(column);
}

std::optional<std::int64_t> Statement::optionalInteger(int column) const {
  if (isNull(column)) return std::nullopt;
  return integer(column);
}

std::unique_ptr<Database> Database::open(const std::filesystem::path& file, int busyTimeoutMs) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  std::unique_ptr<Database> out(new Database(db));
  if (rc != SQLITE_OK) fail(db, "open " + file.string());
  sqlite3_busy_handler(db, waitForLock, reinterpret_cast<void*>(static_cast<std::intptr_t>(busyTimeoutMs)));
  sqlite3_extended_result_codes(db, 1);
  out->execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
  return out;
}

Database::~Database() {
  statements_.clear();
  sqlite3_close(db_);
}

Statement& Database::prepare(std::string_view sql) {
  auto it = statements_.find(sql);
  if (it != statements_.end()) return it->second->reset();
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                         nullptr) != SQLITE_OK)
    fail(db_, "prepare");
  auto& slot = statements_[std::string(sql)];
  slot = std::make_unique<Statement>(statement, db_);
  return *slot;
}

void Database::execute(const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw StorageError("execute: " + message);
  }
}

void Database::setWalHook(int (*hook)(void*, sqlite3*, const char*, int), void* context) {
  sqlite3_wal_hook(db_, hook, context);
}

std::int64_t Database::lastInsertId() const {
  return sqlite3_last_insert_rowid(db_);
}

Transaction::Transaction(Database& db) : db_(db) {
  db_.prepare("BEGIN IMMEDIATE").run();
}

Transaction::~Transaction() {
  if (done_) return;
  try {
    db_.prepare("ROLLBACK").run();
  } catch (const StorageError&) {
    // The connection already rolled back (a failed COMMIT or an I/O error does so itself).
  }
}

void Transaction::commit() {
  db_.prepare("COMMIT").run();
  done_ = true;
}

}  // namespace vandrel::server
