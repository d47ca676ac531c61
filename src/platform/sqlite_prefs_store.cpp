#include "platform/sqlite_prefs_store.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>

#include "base/log.hpp"
#include "base/utf8.hpp"

namespace vandrel::platform {
namespace {

constexpr std::string_view kArea = "prefs";
// Further bad rows are only counted and summed up in one closing line, so a table full of them
// cannot flood the log.
constexpr int kSkippedRowsLogged = 10;

// These numbers are stored in the kind column, so changing one would make existing files read
// wrongly.
enum Kind : int { kInt = 0, kFloat = 1, kText = 2 };

using Values = std::map<std::string, PrefValue, std::less<>>;

std::string sqliteError(sqlite3* db) {
  return db ? sqlite3_errmsg(db) : "out of memory";
}

// An extended result code carries its primary code in the low byte: SQLITE_IOERR_READ, 266, gives
// 10, SQLITE_IOERR. SQLite leaves the handle null only when it had no memory for one.
int primaryCode(sqlite3* db) {
  return db ? (sqlite3_extended_errcode(db) & 0xff) : SQLITE_NOMEM;
}

// Only SQLite's own verdict that the file is damaged moves it aside.
bool isDamage(int code) {
  return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

// The same value, floats compared by their bits (0.0 over -0.0 is a change, a NaN over the same
// NaN is not).
bool sameValue(const PrefValue& a, const PrefValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* f = std::get_if<float>(&a))
    return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  return a == b;
}

// A missing key and a value of another type both give T's zero or empty value: asking for an
// integer where a text is stored returns 0.
template <typename T>
T read(const Values& values, std::string_view key) {
  auto it = values.find(key);
  if (it == values.end()) return T{};
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return T{};
}

// Moves `from` to `to` when it exists; fails only when a present file stays.
Result<void> moveIfPresent(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  if (!std::filesystem::exists(from, ec)) return ok();
  std::filesystem::rename(from, to, ec);
  if (ec) return fail("cannot move " + from.string() + " to " + to.string() + ": " + ec.message());
  return ok();
}

// The suffix follows the whole name, so "prefs.db" becomes "prefs.db-wal", the way SQLite names
// its side files.
std::filesystem::path withSuffix(const std::filesystem::path& path, const char* suffix) {
  return std::filesystem::path(path.string() + suffix);
}

// Whether a file holds bytes: absent and empty files hold nothing a run could lose.
enum class FileHolds { Nothing, Something, Unknown };
FileHolds whatFileHolds(const std::filesystem::path& path) {
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  // Doubt is kept apart from Nothing: runOnMemory() would otherwise take an unreadable file for an
  // empty one and let this run write to it.
  if (ec && ec != std::errc::no_such_file_or_directory) return FileHolds::Unknown;
  if (!std::filesystem::exists(status)) return FileHolds::Nothing;
  auto size = std::filesystem::file_size(path, ec);
  if (ec) return FileHolds::Unknown;
  return size == 0 ? FileHolds::Nothing : FileHolds::Something;
}

// Reads one row, or says why it cannot be read.
Result<std::pair<std::string, PrefValue>> readRow(sqlite3_stmt* row) {
  if (sqlite3_column_type(row, 0) != SQLITE_TEXT)
    return fail(sqlite3_column_type(row, 0) == SQLITE_NULL ? "an entry without a key"
                                                           : "an entry whose key is not a text");
  std::string key(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                  static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
  if (!base::isValidUtf8(key))
    return fail("an entry whose key is not UTF-8 (\"" + base::validUtf8(key) + "\")");
  const std::string named = "the entry \"" + key + "\"";
  if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return fail(named + " without a kind");
  const int valueType = sqlite3_column_type(row, 2);
  switch (sqlite3_column_int64(row, 1)) {
    case kInt: {
      std::int64_t v = sqlite3_column_int64(row, 2);
      if (valueType != SQLITE_INTEGER || v < std::numeric_limits<std::int32_t>::min() ||
          v > std::numeric_limits<std::int32_t>::max())
        break;
      return std::pair{key, PrefValue(static_cast<std::int32_t>(v))};
    }
    case kFloat: {
      double v = sqlite3_column_double(row, 2);
      if ((valueType != SQLITE_FLOAT && valueType != SQLITE_INTEGER) ||
          (std::isfinite(v) && std::fabs(v) > FLT_MAX))
        break;
      return std::pair{key, PrefValue(static_cast<float>(v))};
    }
    case kText: {
      if (valueType != SQLITE_TEXT) break;
      std::string_view text(reinterpret_cast<const char*>(sqlite3_column_text(row, 2)),
                            static_cast<std::size_t>(sqlite3_column_bytes(row, 2)));
      return std::pair{key, PrefValue(base::validUtf8(text))};
    }
    default:
      return fail(named + " of an unknown kind");
  }
  return fail(named + " whose value does not fit its kind");
}

// Reads every entry of the prefs table into `out`; SQLITE_DONE, or the code that stopped it.
int readRows(sqlite3* db, Values& out) {
  sqlite3_stmt* all = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &all, nullptr) != SQLITE_OK)
    return primaryCode(db);
  int rc;
  int skipped = 0;
  while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
    auto entry = readRow(all);
    if (entry.ok()) {
      out.insert_or_assign(std::move(entry->first), std::move(entry->second));
    } else if (++skipped <= kSkippedRowsLogged) {
      base::logWarning(kArea, "skipping " + entry.error() + "; it stays in the file untouched");
    }
  }
  sqlite3_finalize(all);
  if (skipped > kSkippedRowsLogged)
    base::logWarning(kArea,
                     "skipped " + std::to_string(skipped - kSkippedRowsLogged) + " more unreadable entries");
  return rc == SQLITE_DONE ? SQLITE_DONE : primaryCode(db);
}

// Percent-encodes bytes outside a small plain set, because a "?" or "#" in the path would end the
// file name in a URI: "/a b?.db" becomes "file:/a%20b%3F.db".
std::string uriPath(const std::filesystem::path& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = "file:";
  for (unsigned char c : path.string()) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Current: the committed values were read. Older: only the main file was read while a log beside
// it may hold newer commits. None: neither attempt got through.
enum class Snapshot { Current, Older, None };

// How much of the file a read reached, and what the attempts that failed on the way said
// ("; reading it: ..." for each), for the log line.
struct SnapshotRead {
  Snapshot snapshot = Snapshot::None;
  std::string detail;
};

// What the file holds, read without writing anything. Reading a write-ahead log needs its shared
// index, which a full disk may not let SQLite make; then only the main file can be read, which
// is current only when no log waits beside it.
SnapshotRead readSnapshot(const std::filesystem::path& path, Values& out) {
  SnapshotRead read;
  auto attempt = [&](const std::string& name, int flags) {
    sqlite3* db = nullptr;
    // Rows gather here and reach `out` only after a complete read, so an attempt that breaks off
    // midway leaves no partial values behind.
    Values rows;
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (rc == SQLITE_OK) rc = readRows(db, rows);
    if (rc != SQLITE_DONE) read.detail += "; reading it: " + sqliteError(db);
    // A failed open usually still hands back a handle that has to be closed; closing a null one
    // does nothing.
    sqlite3_close_v2(db);
    if (rc == SQLITE_DONE) out = std::move(rows);
    return rc == SQLITE_DONE;
  };
  if (attempt(path.string(), SQLITE_OPEN_READONLY)) {
    read.snapshot = Snapshot::Current;
    return read;
  }
  // Anything but a certain Nothing counts as a waiting log, so doubt leads to Older, which bars
  // writing.
  bool logWaits = whatFileHolds(withSuffix(path, "-wal")) != FileHolds::Nothing;
  // "immutable=1" tells SQLite that the file cannot change, so it takes no locks and needs no
  // shared index, but it also ignores the log.
  if (attempt(uriPath(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI))
    read.snapshot = logWaits ? Snapshot::Older : Snapshot::Current;
  return read;
}

}  // namespace

// A "prefs.db" damaged at second 0 becomes "prefs.db.damaged-19700101-000000", then the same with
// "-2", "-3" and so on while the name is taken. A leftover "-wal" alone also takes a name, since
// moving another log there would replace it.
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

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::open(const std::filesystem::path& path,
                                                         const WallClock& clock, Access access) {
  std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(path, clock));
  if (access == Access::Reader) {
    store->neverWrite_ = true;
    if (whatFileHolds(path) == FileHolds::Nothing) return store;
    SnapshotRead read = readSnapshot(path, store->values_);
    if (read.snapshot == Snapshot::None)
      base::logError(kArea, "cannot read the preferences database " + path.string() + read.detail +
                                "; this copy starts from empty preferences");
    return store;
  }
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  Result<void> attached = store->attach();
  if (!attached.ok()) store->runOnMemory(attached.error());
  return store;
}

// After a failed first open: what the run can read, and whether its writes may go to the file.
void SqlitePrefsStore::runOnMemory(const std::string& why) {
  nextAttempt_ = clock_.nowUnixSeconds() + kRetrySeconds;
  failing_ = true;
  const FileHolds holds = whatFileHolds(path_);
  const SnapshotRead read =
      holds == FileHolds::Nothing ? SnapshotRead{Snapshot::Current, {}} : readSnapshot(path_, values_);
  const Snapshot snapshot = read.snapshot;
  const std::string head =
      "cannot open the preferences database " + path_.string() + " (" + why + read.detail + ")";
  if (snapshot == Snapshot::Current) {
    base::logError(kArea,
                   head + "; progress is kept in memory and saved to the file once it opens (tried every " +
                       std::to_string(kRetrySeconds) + " s); the file is left as it is");
    return;
  }
  neverWrite_ = true;
  base::logError(kArea,
                 head +
                     (snapshot == Snapshot::Older ? "; this run reads an older copy of it"
                                                  : "; this run starts from empty preferences") +
                     " and keeps everything in memory only; the file is left as it is for the next start");
}

SqlitePrefsStore::OpenAttempt SqlitePrefsStore::tryOpen(Values& fileValues) {
  closeDb();
  const bool holds = whatFileHolds(path_) == FileHolds::Something;
  auto stop = [&](std::string why) {
    int code = primaryCode(db_);
    closeDb();
    return OpenAttempt{holds && isDamage(code) ? Opened::Damaged : Opened::Failed, std::move(why)};
  };

  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    return stop(sqliteError(db_));
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 2000);
  // SQLite falls back to reading when the file cannot be written (permissions, read-only medium).
  if (sqlite3_db_readonly(db_, "main") == 1) {
    closeDb();
    return {Opened::Failed, "the file cannot be written"};
  }

  // WAL with full sync: a commit is on disk when sqlite3_step returns.
  sqlite3_stmt* mode = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &mode, nullptr) != SQLITE_OK)
    return stop(sqliteError(db_));
  bool wal = sqlite3_step(mode) == SQLITE_ROW && sqlite3_column_text(mode, 0) &&
             std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0))) == "wal";
  sqlite3_finalize(mode);
  if (!wal) return stop("cannot switch to WAL: " + sqliteError(db_));
  if (!exec("PRAGMA synchronous=FULL")) return stop(sqliteError(db_));
  // The log file stays and keeps its blocks from commit to commit; checkpoints come often enough
  // that the pages between two of them fit those blocks. A clean close checkpoints everything and
  // cuts the log to nothing (SQLite's rule for a persistent log with a size limit), so a log with
  // bytes in it still means commits the main file may lack; the next start gives it its blocks.
  int persist = 1;
  sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
  const std::string limits = "PRAGMA journal_size_limit=" + std::to_string(kWalBytes) +
                             "; PRAGMA wal_autocheckpoint=" + std::to_string(kCheckpointPages);
  if (!exec(limits.c_str())) return stop(sqliteError(db_));

  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK)
    return stop(sqliteError(db_));
  bool answered = sqlite3_step(check) == SQLITE_ROW && sqlite3_column_text(check, 0);
  std::string verdict = answered ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : "";
  sqlite3_finalize(check);
  if (!answered) return stop("integrity check: " + sqliteError(db_));
  if (verdict != "ok") {
    // The check read the file and found faults: SQLite's own verdict of damage.
    closeDb();
    return {holds ? Opened::Damaged : Opened::Failed, "integrity check: " + verdict};
  }

  if (!exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"))
    return stop(sqliteError(db_));
  if (readRows(db_, fileValues) != SQLITE_DONE) return stop("reading the entries: " + sqliteError(db_));

  // Update, else insert: also right for a table of another shape (no unique key, repeated keys).
  if (sqlite3_prepare_v2(db_, "UPDATE prefs SET kind = ?2, value = ?3 WHERE key = ?1", -1, &update_,
                         nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1, &insert_,
                         nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &remove_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, "BEGIN IMMEDIATE", -1, &begin_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, "COMMIT", -1, &commit_, nullptr) != SQLITE_OK)
    return stop(sqliteError(db_));
  reserveWalBlocks();
  return {Opened::Ok, {}};
}

// Gives a log shorter than kWalBytes its blocks: zeros after its last frame, which SQLite reads as
// no frame at all, synced, so that later commits overwrite blocks the file already has. Where the
// disk has no room, the log stays as it was and grows as it needs.
void SqlitePrefsStore::reserveWalBlocks() {
  const std::filesystem::path wal = withSuffix(path_, "-wal");
  int fd = ::open(wal.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return;  // SQLite made no log file: nothing to keep
  const off_t size = ::lseek(fd, 0, SEEK_END);
  if (size >= 0 && size < kWalBytes) {
    const std::string zeros(64 * 1024, '\0');
    bool written = true;
    for (off_t at = size; written && at < kWalBytes;) {
      const std::size_t n = static_cast<std::size_t>(std::min<off_t>(kWalBytes - at, zeros.size()));
      const ssize_t done = ::pwrite(fd, zeros.data(), n, at);
      written = done > 0;
      at += written ? done : 0;
    }
    if (written) written = ::fdatasync(fd) == 0;
    if (!written) {
      const int error = errno;
      if (::ftruncate(fd, size) != 0) {
        // Nothing more to do: zeros past the last frame read as no frame, the log is sound.
      }
      base::logInfo(kArea, "cannot give the write-ahead log its blocks (" +
                               std::string(std::strerror(error)) + "); it grows as it needs");
    }
  }
  ::close(fd);
}

// Opens the file and joins it with what the run holds: the file wins for every key not changed
// since, the changed keys wait to be written.
Result<void> SqlitePrefsStore::attach() {
  Values fileValues;
  OpenAttempt attempt = tryOpen(fileValues);
  bool fresh = false;
  if (attempt.opened == Opened::Damaged) {
    std::filesystem::path aside = damagedFileName(path_, clock_.nowUnixSeconds());
    Result<void> moved = moveIfPresent(path_, aside);
    if (moved.ok()) moved = moveIfPresent(withSuffix(path_, "-wal"), withSuffix(aside, "-wal"));
    if (moved.ok()) moved = moveIfPresent(withSuffix(path_, "-shm"), withSuffix(aside, "-shm"));
    if (!moved.ok()) return fail(attempt.why + "; " + moved.error());
    base::logError(kArea, "the preferences database " + path_.string() + " is damaged (" + attempt.why +
                              "); moved it to " + aside.string() + " and started a fresh one");
    fileValues.clear();
    attempt = tryOpen(fileValues);
    fresh = true;
  }
  if (attempt.opened != Opened::Ok) return fail(attempt.why);
  if (fresh)  // everything this run holds belongs in the new file
    for (const auto& [key, value] : values_) waiting_.insert(key);
  if (clearAll_) fileValues.clear();
  for (const std::string& key : waiting_) {
    auto mine = values_.find(key);
    if (mine == values_.end())
      fileValues.erase(key);
    else
      fileValues.insert_or_assign(key, mine->second);
  }
  values_ = std::move(fileValues);
  return ok();
}

SqlitePrefsStore::~SqlitePrefsStore() {
  savingStopped_ = nullptr;  // whoever listened may be gone already
  if (!waiting_.empty() || clearAll_) {
    std::size_t count = waiting_.size();
    if (!flush(true))
      base::logError(kArea, std::to_string(count) + " changed entries could not be saved to " +
                                path_.string() + " before closing; the file keeps its earlier values");
  }
  closeDb();
}

void SqlitePrefsStore::closeDb() {
  sqlite3_finalize(update_);
  sqlite3_finalize(insert_);
  sqlite3_finalize(remove_);
  sqlite3_finalize(begin_);
  sqlite3_finalize(commit_);
  update_ = insert_ = remove_ = begin_ = commit_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

// SQLite's allocated message is freed unread; callers that need the text ask sqliteError(db_).
bool SqlitePrefsStore::exec(const char* sql) {
  char* message = nullptr;
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
  sqlite3_free(message);
  return rc == SQLITE_OK;
}

// The result is kept before the reset, which readies the statement for its next row without values
// bound for this one.
bool SqlitePrefsStore::step(sqlite3_stmt* statement) {
  int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return rc == SQLITE_DONE;
}

// Waiting covers both a file that is not open and one whose last write failed. Never comes first,
// because such a store has no retry to wait for.
SqlitePrefsStore::Saving SqlitePrefsStore::saving() const {
  if (neverWrite_) return Saving::Never;
  return db_ && !failing_ ? Saving::OnDisk : Saving::Waiting;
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
  change(key, PrefValue(value), Durability::Now);
}
void SqlitePrefsStore::setFloat(std::string_view key, float value) {
  change(key, PrefValue(value), Durability::Now);
}
void SqlitePrefsStore::setText(std::string_view key, std::string_view value) {
  change(key, PrefValue(base::validUtf8(value)), Durability::Now);
}
void SqlitePrefsStore::write(std::string_view key, PrefValue value, Durability durability) {
  if (auto* text = std::get_if<std::string>(&value)) *text = base::validUtf8(*text);
  change(key, std::move(value), durability);
}
void SqlitePrefsStore::deleteKey(std::string_view key) {
  change(key, std::nullopt, Durability::Now);
}

void SqlitePrefsStore::deleteAll() {
  values_.clear();
  waiting_.clear();
  clearAll_ = true;
  durableWaits_ = true;
  if (transactionDepth_ == 0) flush(false);
}

void SqlitePrefsStore::change(std::string_view rawKey, std::optional<PrefValue> value,
                              Durability durability) {
  std::string key = base::validUtf8(rawKey);
  auto held = values_.find(key);
  // A write of what the key holds (a delete of an absent key) changes nothing to commit.
  if (held == values_.end() ? !value : value && sameValue(held->second, *value)) return;
  if (value)
    values_.insert_or_assign(key, std::move(*value));
  else
    values_.erase(key);
  waiting_.insert(std::move(key));
  if (durability == Durability::Now)
    durableWaits_ = true;
  else if (!deferredSince_)
    deferredSince_ = clock_.nowUnixSeconds();
  if (transactionDepth_ == 0) saveIfDue();
}

// Commits what waits when a durable write is among it or the oldest deferred write is due (or the
// clock went back, which would otherwise hold it for as long).
bool SqlitePrefsStore::saveIfDue() {
  const std::int64_t now = clock_.nowUnixSeconds();
  const bool deferredDue =
      deferredSince_ && (now >= *deferredSince_ + kDeferSeconds || now < *deferredSince_);
  if (!durableWaits_ && !deferredDue && !failing_) return true;
  return flush(false);
}

void SqlitePrefsStore::saveDeferred() {
  if (transactionDepth_ == 0 && (!waiting_.empty() || clearAll_)) flush(false);
}

std::vector<std::pair<std::string, PrefValue>> SqlitePrefsStore::entries() const {
  return {values_.begin(), values_.end()};
}

void SqlitePrefsStore::transaction(const std::function<void()>& writes) {
  if (transactionDepth_ > 0) {
    writes();  // joins the outer transaction, which restores everything on an exception
    return;
  }
  auto savedValues = values_;
  auto savedWaiting = waiting_;
  const bool savedClearAll = clearAll_, savedDurableWaits = durableWaits_;
  const auto savedDeferredSince = deferredSince_;
  ++transactionDepth_;
  try {
    writes();
  } catch (...) {
    --transactionDepth_;
    values_ = std::move(savedValues);
    waiting_ = std::move(savedWaiting);
    clearAll_ = savedClearAll;
    durableWaits_ = savedDurableWaits;
    deferredSince_ = savedDeferredSince;
    throw;
  }
  --transactionDepth_;
  // The writes reach the file together, with anything still waiting, or not at all.
  saveIfDue();
}

void SqlitePrefsStore::saveDue() {
  if (transactionDepth_ == 0 && (!waiting_.empty() || clearAll_)) saveIfDue();
}

bool SqlitePrefsStore::writeRow(const std::string& key, const PrefValue* value) {
  auto bindKey = [&](sqlite3_stmt* s) {
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  };
  if (!value) {
    bindKey(remove_);
    return step(remove_);
  }
  // A known key needs only the update; a new one changes no row there and goes on to the insert.
  for (sqlite3_stmt* s : {update_, insert_}) {
    bindKey(s);
    if (const auto* i = std::get_if<std::int32_t>(value)) {
      sqlite3_bind_int(s, 2, kInt);
      sqlite3_bind_int64(s, 3, *i);
    } else if (const auto* f = std::get_if<float>(value)) {
      sqlite3_bind_int(s, 2, kFloat);
      // A finite float has an exact double form, so the cast back in readRow() gives the same
      // number.
      sqlite3_bind_double(s, 3, static_cast<double>(*f));
    } else {
      const std::string& t = std::get<std::string>(*value);
      sqlite3_bind_int(s, 2, kText);
      sqlite3_bind_text(s, 3, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
    if (!step(s)) return false;
    // SQLite counts a matched row even when it already held the same value, so an unchanged entry
    // is not inserted a second time.
    if (s == update_ && sqlite3_changes(db_) > 0) return true;
  }
  return true;
}

// Writes every waiting change in one transaction. Outside a retry that is due, a store whose
// saving has stopped only collects.
bool SqlitePrefsStore::flush(bool evenIfNotDue) {
  if (neverWrite_ || (waiting_.empty() && !clearAll_)) return true;
  const std::int64_t now = clock_.nowUnixSeconds();
  if (failing_ && !evenIfNotDue && now < nextAttempt_) return false;
  const bool wasFailing = failing_;
  if (!db_) {
    if (!attach().ok()) {
      nextAttempt_ = now + kRetrySeconds;
      return false;
    }
  }
  const std::size_t count = waiting_.size();
  // One change needs no transaction: a row's update, insert or delete is atomic by itself.
  const bool grouped = clearAll_ || waiting_.size() > 1;
  bool ok = !grouped || step(begin_);
  if (ok && clearAll_) ok = exec("DELETE FROM prefs");
  for (auto it = waiting_.begin(); ok && it != waiting_.end(); ++it) {
    auto value = values_.find(*it);
    ok = writeRow(*it, value == values_.end() ? nullptr : &value->second);
  }
  if (ok && grouped) ok = step(commit_);
  if (!ok) {
    std::string what = sqliteError(db_);
    int code = primaryCode(db_);
    if (grouped) exec("ROLLBACK");
    savingFailed(what, code);
    return false;
  }
  waiting_.clear();
  clearAll_ = false;
  durableWaits_ = false;
  deferredSince_.reset();
  failing_ = false;
  ++commits_;
  if (wasFailing)
    base::logInfo(kArea, "the preferences database " + path_.string() + " takes writes again; saved " +
                             std::to_string(count) + " waiting entries");
  return true;
}

void SqlitePrefsStore::savingFailed(const std::string& what, int code) {
  nextAttempt_ = clock_.nowUnixSeconds() + kRetrySeconds;
  // A full disk or a busy file passes; anything else may mean the file changed under us: reopen it.
  if (code != SQLITE_FULL && code != SQLITE_BUSY && code != SQLITE_LOCKED) closeDb();
  if (failing_) return;
  failing_ = true;
  base::logError(
      kArea, "could not save to " + path_.string() + " (" + what +
                 "); progress is kept in memory and saved once the file takes writes again (tried every " +
                 std::to_string(kRetrySeconds) + " s)");
  if (savingStopped_) savingStopped_();
}

}  // namespace vandrel::platform
