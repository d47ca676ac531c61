/*
 * Copies a SQLite database into a new file in steps and reports success only after the copy passes
 * SQLite's integrity check. The Connection handles close both databases whichever way backupSqlite
 * returns. The sqlite3_backup object is not covered by them and has to be finished before they
 * close.
 */
#include "server/admin/backup.hpp"

#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace vandrel::server {
namespace {

struct Close {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Connection = std::unique_ptr<sqlite3, Close>;

Connection open(const std::filesystem::path& path, int flags, std::string& error) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    // SQLite can hand back a handle even when opening fails, and the message must be read from it
    // before the close. A null handle means no memory for one; closing null does nothing.
    error = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 5000);
  return Connection(db);
}

}  // namespace

int backupSqlite(const std::filesystem::path& database, const std::filesystem::path& file, std::ostream& out,
                 std::ostream& err) {
  if (std::filesystem::exists(file)) {
    err << file.string() << " exists: a backup never overwrites a file\n";
    return 1;
  }
  std::string error;
  auto source = open(database, SQLITE_OPEN_READONLY, error);
  if (!source) {
    err << "cannot open " << database.string() << ": " << error << "\n";
    return 1;
  }
  auto target = open(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
  if (!target) {
    err << "cannot create " << file.string() << ": " << error << "\n";
    return 1;
  }
  ::chmod(file.c_str(), 0600);  // it holds what server.db holds
  sqlite3_backup* backup = sqlite3_backup_init(target.get(), "main", source.get(), "main");
  if (!backup) {
    err << "cannot start the backup: " << sqlite3_errmsg(target.get()) << "\n";
    return 1;
  }
  // Pages in steps, so a live server's writers wait for one step at most; a write in between
  // makes SQLite start over, which is why the loop runs until done.
  int result = SQLITE_OK;
  // SQLITE_OK means pages are left: a 1000-page file takes four steps (256, 256, 256, 232) if
  // nothing interrupts them.
  while ((result = sqlite3_backup_step(backup, 256)) == SQLITE_OK || result == SQLITE_BUSY ||
         result == SQLITE_LOCKED)
    if (result != SQLITE_OK) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Read before sqlite3_backup_finish, which frees the object.
  int pages = sqlite3_backup_pagecount(backup);
  sqlite3_backup_finish(backup);
  if (result != SQLITE_DONE) {
    err << "the backup failed: " << sqlite3_errstr(result) << "\n";
    std::filesystem::remove(file);
    return 1;
  }
  sqlite3_stmt* check = nullptr;
  // Stays as it is if the check cannot run, so that counts as a failure too. The column text is
  // copied into it before finalize invalidates the text.
  std::string verdict = "no answer";
  if (sqlite3_prepare_v2(target.get(), "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
      sqlite3_step(check) == SQLITE_ROW)
    verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
  sqlite3_finalize(check);
  if (verdict != "ok") {
    err << "the copy failed its integrity check: " << verdict << "\n";
    return 1;
  }
  out << "backed up " << pages << " pages to " << file.string() << " (integrity check ok)\n";
  return 0;
}

}  // namespace vandrel::server
