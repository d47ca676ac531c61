#include "platform/sqlite_prefs_store.hpp"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <system_error>

#include "platform/log.hpp"
#include "platform/memory_prefs_store.hpp"

namespace vandrel::platform {
namespace {

constexpr std::string_view kArea = "prefs";

enum Kind : int { kInt = 0, kFloat = 1, kText = 2 };

std::string sqliteError(sqlite3* db) {
  return db ? sqlite3_errmsg(db) : "out of memory";
}

template <typename T>
T read(const std::map<std::string, PrefValue, std::less<>>& values, std::string_view key) {
  auto it = values.find(key);
  if (it == values.end()) return T{};
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return T{};
}

// Moves `from` to `to` when it exists; false (with the reason) only when a present file stays.
bool moveIfPresent(const std::filesystem::path& from, const std::filesystem::path& to, std::string& why) {
  std::error_code ec;
  if (!std::filesystem::exists(from, ec)) return true;
  std::filesystem::rename(from, to, ec);
  if (ec) why = "cannot move " + from.string() + " to " + to.string() + ": " + ec.message();
  return !ec;
}

std::filesystem::path withSuffix(const std::filesystem::path& path, const char* suffix) {
  return std::filesystem::path(path.string() + suffix);
}

}  // namespace

std::filesystem::path damagedFileName(const std::filesystem::path& path, std::int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  std::string base = path.string() + ".damaged-" + stamp;
  std::filesystem::path candidate = base;
  std::error_code ec;
  for (int n = 2;
       std::filesystem::exists(candidate, ec) || std::filesystem::exists(withSuffix(candidate, "-wal"), ec);
       ++n)
    candidate = base + "-" + std::to_string(n);
  return candidate;
}

std::unique_ptr<PrefsStore> SqlitePrefsStore::open(const std::filesystem::path& path,
                                                   const WallClock& clock) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);

  std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore());
  std::string why;
  Opened result = store->tryOpen(path, why);
  if (result == Opened::Damaged) {
    std::filesystem::path aside = damagedFileName(path, clock.nowUnixSeconds());
    std::string moveWhy;
    bool moved = moveIfPresent(path, aside, moveWhy) &&
                 moveIfPresent(withSuffix(path, "-wal"), withSuffix(aside, "-wal"), moveWhy) &&
                 moveIfPresent(withSuffix(path, "-shm"), withSuffix(aside, "-shm"), moveWhy);
    if (moved) {
      logError(kArea, "the preferences database " + path.string() + " is damaged (" + why +
                          "); moved it to " + aside.string() + " and started a fresh one");
      result = store->tryOpen(path, why);
    } else {
      why += "; " + moveWhy;
      result = Opened::Failed;
    }
  }
  if (result != Opened::Ok) {
    logError(kArea, "cannot open the preferences database " + path.string() + " (" + why +
                        "); this run keeps its preferences in memory only and leaves the file as it is");
    return std::make_unique<MemoryPrefsStore>();
  }
  return store;
}

SqlitePrefsStore::Opened SqlitePrefsStore::tryOpen(const std::filesystem::path& path, std::string& why) {
  closeDb();
  values_.clear();
  std::error_code ec;
  bool existed = std::filesystem::exists(path, ec) && std::filesystem::file_size(path, ec) > 0;
  // Damage found on an existing file moves it aside; a failure on a new file is the folder's.
  // A database busy in another running copy of the game is not damaged: leave it be.
  auto fail = [&](std::string reason) {
    why = std::move(reason);
    int code = db_ ? (sqlite3_extended_errcode(db_) & 0xff) : SQLITE_NOMEM;
    bool inUse = code == SQLITE_BUSY || code == SQLITE_LOCKED;
    closeDb();
    return existed && !inUse ? Opened::Damaged : Opened::Failed;
  };

  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    return fail(sqliteError(db_));
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 2000);

  // WAL with full sync: a commit is on disk when sqlite3_step returns.
  sqlite3_stmt* mode = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &mode, nullptr) != SQLITE_OK)
    return fail(sqliteError(db_));
  bool wal = sqlite3_step(mode) == SQLITE_ROW &&
             std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0))) == "wal";
  sqlite3_finalize(mode);
  if (!wal) return fail("cannot switch to WAL: " + sqliteError(db_));
  if (!exec("PRAGMA synchronous=FULL")) return fail(sqliteError(db_));

  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK)
    return fail(sqliteError(db_));
  std::string verdict = sqlite3_step(check) == SQLITE_ROW && sqlite3_column_text(check, 0)
                            ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0))
                            : sqliteError(db_);
  sqlite3_finalize(check);
  if (verdict != "ok") return fail("integrity check: " + verdict);

  if (!exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"))
    return fail(sqliteError(db_));

  sqlite3_stmt* all = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &all, nullptr) != SQLITE_OK)
    return fail(sqliteError(db_));
  int rc;
  while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(all, 0)));
    switch (sqlite3_column_int(all, 1)) {
      case kInt:
        values_.emplace(key, static_cast<std::int32_t>(sqlite3_column_int64(all, 2)));
        break;
      case kFloat:
        values_.emplace(key, static_cast<float>(sqlite3_column_double(all, 2)));
        break;
      case kText: {
        const unsigned char* text = sqlite3_column_text(all, 2);
        values_.emplace(key, std::string(text ? reinterpret_cast<const char*>(text) : "",
                                         static_cast<std::size_t>(sqlite3_column_bytes(all, 2))));
        break;
      }
      default:
        logWarning(kArea, "ignoring the stored entry \"" + key + "\" of an unknown kind");
    }
  }
  sqlite3_finalize(all);
  if (rc != SQLITE_DONE) return fail("reading the entries: " + sqliteError(db_));

  if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1,
                         &upsert_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &remove_, nullptr) != SQLITE_OK)
    return fail(sqliteError(db_));
  return Opened::Ok;
}

SqlitePrefsStore::~SqlitePrefsStore() {
  closeDb();
}

void SqlitePrefsStore::closeDb() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(remove_);
  upsert_ = remove_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool SqlitePrefsStore::exec(const char* sql) {
  char* message = nullptr;
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
  sqlite3_free(message);
  return rc == SQLITE_OK;
}

bool SqlitePrefsStore::step(sqlite3_stmt* statement, const char* what) {
  int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (rc == SQLITE_DONE) return true;
  logError(kArea, std::string("could not save (") + what + "): " + sqliteError(db_) +
                      "; the value is kept for this run only");
  return false;
}

std::int32_t SqlitePrefsStore::getInt(std::string_view key) const {
  return read<std::int32_t>(values_, key);
}
float SqlitePrefsStore::getFloat(std::string_view key) const {
  return read<float>(values_, key);
}
std::string SqlitePrefsStore::getText(std::string_view key) const {
  return read<std::string>(values_, key);
}
bool SqlitePrefsStore::hasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void SqlitePrefsStore::setInt(std::string_view key, std::int32_t value) {
  write(key, value);
}
void SqlitePrefsStore::setFloat(std::string_view key, float value) {
  write(key, value);
}
void SqlitePrefsStore::setText(std::string_view key, std::string_view value) {
  write(key, std::string(value));
}

void SqlitePrefsStore::write(std::string_view key, const PrefValue& value) {
  values_.insert_or_assign(std::string(key), value);
  if (!diskWritesAllowed()) return;
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (const auto* i = std::get_if<std::int32_t>(&value)) {
    sqlite3_bind_int(upsert_, 2, kInt);
    sqlite3_bind_int64(upsert_, 3, *i);
  } else if (const auto* f = std::get_if<float>(&value)) {
    sqlite3_bind_int(upsert_, 2, kFloat);
    sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
  } else {
    const std::string& t = std::get<std::string>(value);
    sqlite3_bind_int(upsert_, 2, kText);
    sqlite3_bind_text(upsert_, 3, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
  }
  step(upsert_, "write");
}

void SqlitePrefsStore::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  if (!diskWritesAllowed()) return;
  sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  step(remove_, "delete");
}

void SqlitePrefsStore::deleteAll() {
  values_.clear();
  if (diskWritesAllowed() && !exec("DELETE FROM prefs"))
    logError(kArea, "could not delete the stored entries: " + sqliteError(db_) +
                        "; they are gone for this run only");
}

std::vector<std::pair<std::string, PrefValue>> SqlitePrefsStore::entries() const {
  return {values_.begin(), values_.end()};
}

void SqlitePrefsStore::transaction(const std::function<void()>& writes) {
  if (transactionDepth_ > 0) {
    writes();  // joins the outer transaction, which rolls back on an exception
    return;
  }
  auto saved = values_;
  bool began = exec("BEGIN IMMEDIATE");
  // Without a transaction the writes stay in memory: written one by one they could be torn apart.
  if (!began)
    logError(kArea,
             "cannot begin a transaction: " + sqliteError(db_) + "; its values are kept for this run only");
  transactionOnDisk_ = began;
  ++transactionDepth_;
  try {
    writes();
  } catch (...) {
    --transactionDepth_;
    if (began) exec("ROLLBACK");
    values_ = std::move(saved);
    throw;
  }
  --transactionDepth_;
  if (began && !exec("COMMIT")) {
    logError(kArea, "could not commit a transaction: " + sqliteError(db_) +
                        "; its values are kept for this run only");
    exec("ROLLBACK");
  }
}

}  // namespace vandrel::platform
