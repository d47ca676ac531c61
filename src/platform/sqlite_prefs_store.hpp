#pragma once
// The preferences store on disk: one SQLite database in WAL mode. Reads are served from a copy in
// memory; every write goes to that copy and, while the file takes writes, a durable write is
// committed (and synced) before it returns, with every deferred write made before it; a
// transaction commits its writes together or not at all. Writing the value a key holds commits
// nothing.
//
// The write-ahead log keeps its blocks: its file persists, it is given kWalBytes of blocks when the
// store opens, and checkpoints come every kCheckpointPages, so a commit overwrites blocks that
// exist and its sync flushes no file size or block metadata.
//
// What the store guarantees (docs/architecture/platform.md):
// - The file is moved aside (under a dated name) only when SQLite reports it damaged
//   (SQLITE_CORRUPT, SQLITE_NOTADB, or an integrity check that finds faults).
// - Any other failure (full disk, I/O error, permission, read-only medium, a lock held elsewhere)
//   leaves the file as it is. The store then keeps what the game writes in memory, marked as
//   waiting, and tries the file again at most every kRetrySeconds (at a write, from the frame
//   loop, and once more when it closes). When the file opens, what it holds wins for every key not
//   written since, and the waiting writes are committed to it in one transaction.
// - When the run could not read the file at all, or read only an older copy of it (a write-ahead
//   log it cannot reach), its writes never go to the file: they grew from a state that is not the
//   file's, and written over it they would replace the player's progress.
// - Rows it cannot read (no key, a key that is not UTF-8 text, an unknown kind, a value of the
//   wrong type) are skipped with a log line and left in the file; texts that are not valid UTF-8
//   are read with U+FFFD in place of each bad byte, and written texts and keys are made valid.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "base/result.hpp"
#include "platform/prefs_store.hpp"
#include "platform/wall_clock.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace vandrel::platform {

class SqlitePrefsStore final : public PrefsStore {
 public:
  enum class Access {
    Writer,  // this process owns the data folder
    Reader,  // another process writes the file: read what it holds, never write
  };
  enum class Saving {
    OnDisk,   // every returned write is in the file
    Waiting,  // writes wait in memory and go to the file once it takes them again
    Never,    // this run's writes stay in memory; the file is left for the next start
  };
  static constexpr std::int64_t kRetrySeconds = 5;
  // Pages in the write-ahead log that start a checkpoint, and the log's size: its blocks are kept
  // from commit to commit, room for the pages between two checkpoints and one more commit.
  static constexpr int kCheckpointPages = 250;
  static constexpr std::int64_t kWalBytes = 1 << 20;

  // Opens the database at `path`, creating it and its folder when missing. Never fails: when the
  // file cannot be used the store runs on memory as described above, and the log says why.
  static std::unique_ptr<SqlitePrefsStore> open(const std::filesystem::path& path, const WallClock& clock,
                                                Access access = Access::Writer);

  ~SqlitePrefsStore() override;
  SqlitePrefsStore(const SqlitePrefsStore&) = delete;
  SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

  std::int32_t getInt(std::string_view key) const override;
  float getFloat(std::string_view key) const override;
  std::string getText(std::string_view key) const override;
  void setInt(std::string_view key, std::int32_t value) override;
  void setFloat(std::string_view key, float value) override;
  void setText(std::string_view key, std::string_view value) override;
  void write(std::string_view key, PrefValue value, Durability durability) override;
  void saveDeferred() override;
  bool hasKey(std::string_view key) const override;
  void deleteKey(std::string_view key) override;
  void deleteAll() override;
  std::vector<std::pair<std::string, PrefValue>> entries() const override;
  void transaction(const std::function<void()>& writes) override;

  Saving saving() const;
  // Called once each time saving stops (a write that could not reach the file), not at open.
  void onSavingStopped(std::function<void()> listener) { savingStopped_ = std::move(listener); }
  // Saves the deferred writes that have waited kDeferSeconds, and tries the file again when
  // writes wait and a retry is due; the frame loop calls it.
  void saveDue();
  // Commits this store has made to the file, each one a synced write.
  std::uint64_t commits() const { return commits_; }

 private:
  using Values = std::map<std::string, PrefValue, std::less<>>;
  enum class Opened { Ok, Damaged, Failed };
  // An open's outcome with its reason: a damaged file is moved aside, any other failure is not.
  struct OpenAttempt {
    Opened opened;
    std::string why;
  };

  SqlitePrefsStore(std::filesystem::path path, const WallClock& clock)
      : path_(std::move(path)), clock_(clock) {}
  OpenAttempt tryOpen(Values& fileValues);
  Result<void> attach();
  void runOnMemory(const std::string& why);
  void change(std::string_view key, std::optional<PrefValue> value, Durability durability);
  bool saveIfDue();
  bool flush(bool evenIfNotDue);
  void reserveWalBlocks();
  bool writeRow(const std::string& key, const PrefValue* value);
  void savingFailed(const std::string& what, int sqliteCode);
  bool exec(const char* sql);
  bool step(sqlite3_stmt* statement);
  void closeDb();

  std::filesystem::path path_;
  const WallClock& clock_;
  bool neverWrite_ = false;  // Saving::Never
  sqlite3* db_ = nullptr;
  sqlite3_stmt* update_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;   // BEGIN IMMEDIATE
  sqlite3_stmt* commit_ = nullptr;  // COMMIT
  Values values_;
  // Keys changed (written or deleted) since the file last took them; deleteAll waits as clearAll_.
  std::set<std::string, std::less<>> waiting_;
  bool clearAll_ = false;
  bool durableWaits_ = false;                  // a durable write waits: commit at once
  std::optional<std::int64_t> deferredSince_;  // when the oldest waiting deferred write was made
  bool failing_ = false;                       // saving has stopped and was reported
  std::uint64_t commits_ = 0;
  std::int64_t nextAttempt_ = 0;
  int transactionDepth_ = 0;
  std::function<void()> savingStopped_;
};

// The name a damaged database is moved to: "<name>.damaged-YYYYMMDD-HHMMSS" (UTC), with "-2",
// "-3", ... added when that name is taken.
std::filesystem::path damagedFileName(const std::filesystem::path& path, std::int64_t unixSeconds);

}  // namespace vandrel::platform
