#pragma once
// The preferences store on disk: one SQLite database in WAL mode. Every write is committed (and
// synced) before it returns; a transaction commits its writes together or not at all. Reads are
// served from a copy in memory that mirrors the database.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/prefs_store.hpp"
#include "platform/wall_clock.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace vandrel::platform {

class SqlitePrefsStore final : public PrefsStore {
 public:
  // Opens the database at `path`, creating it and its folder when missing. A file that cannot be
  // opened or fails the integrity check is moved aside under a dated name and a fresh one is made.
  // When even that fails the game still runs, on a store in memory; the log says why.
  static std::unique_ptr<PrefsStore> open(const std::filesystem::path& path, const WallClock& clock);

  ~SqlitePrefsStore() override;
  SqlitePrefsStore(const SqlitePrefsStore&) = delete;
  SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

  std::int32_t getInt(std::string_view key) const override;
  float getFloat(std::string_view key) const override;
  std::string getText(std::string_view key) const override;
  void setInt(std::string_view key, std::int32_t value) override;
  void setFloat(std::string_view key, float value) override;
  void setText(std::string_view key, std::string_view value) override;
  bool hasKey(std::string_view key) const override;
  void deleteKey(std::string_view key) override;
  void deleteAll() override;
  std::vector<std::pair<std::string, PrefValue>> entries() const override;
  void transaction(const std::function<void()>& writes) override;

 private:
  SqlitePrefsStore() = default;
  enum class Opened { Ok, Damaged, Failed };
  Opened tryOpen(const std::filesystem::path& path, std::string& why);
  void write(std::string_view key, const PrefValue& value);
  bool exec(const char* sql);
  bool step(sqlite3_stmt* statement, const char* what);
  void closeDb();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  std::map<std::string, PrefValue, std::less<>> values_;
  int transactionDepth_ = 0;
  bool transactionOnDisk_ = false;
  bool diskWritesAllowed() const { return transactionDepth_ == 0 || transactionOnDisk_; }
};

// The name a damaged database is moved to: "<name>.damaged-YYYYMMDD-HHMMSS" (UTC), with "-2",
// "-3", ... added when that name is taken.
std::filesystem::path damagedFileName(const std::filesystem::path& path, std::int64_t unixSeconds);

}  // namespace vandrel::platform
