#include "server/store/sql_migrations.hpp"

#include <algorithm>
#include <ctime>
#include <vector>

namespace vandrel::server {
namespace {

// Several server processes may start at once on one PostgreSQL database: one migrates, the
// others wait on this session lock and then find every version applied.
constexpr const char* kMigrationLock = "SELECT pg_advisory_lock(7261001)";
constexpr const char* kMigrationUnlock = "SELECT pg_advisory_unlock(7261001)";

int apply(Database& db, std::span<const Migration> migrations) {
  db.execute(
      "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, name TEXT NOT NULL, "
      "applied_at BIGINT NOT NULL)");
  // Every missing version is applied, not only those above the highest: numbers are kept in
  // blocks per area, so an older database may lack a lower one.
  std::vector<int> applied;
  {
    auto& query = db.prepare("SELECT version FROM schema_migrations");
    while (query.step()) applied.push_back(static_cast<int>(query.integer(0)));
    query.reset();
  }
  int newest = migrations.back().version;
  for (int version : applied)
    if (version > newest)
      throw StorageError("the database is at schema version " + std::to_string(version) +
                         ", newer than this server (" + std::to_string(newest) + ")");
  for (const auto& migration : migrations) {
    if (std::find(applied.begin(), applied.end(), migration.version) != applied.end()) continue;
    Transaction transaction(db);
    db.execute(migration.sql);
    db.prepare("INSERT INTO schema_migrations (version, name, applied_at) VALUES (?, ?, ?)")
        .bindAll(std::int64_t{migration.version}, std::string_view(migration.name),
                 static_cast<std::int64_t>(std::time(nullptr)))
        .run();
    transaction.commit();
  }
  return newest;
}

}  // namespace

int migrate(Database& db) {
  if (db.dialect() == SqlDialect::sqlite) return apply(db, sqliteMigrations());
  db.execute(kMigrationLock);
  try {
    int version = apply(db, postgresqlMigrations());
    db.execute(kMigrationUnlock);
    return version;
  } catch (...) {
    try {
      db.execute(kMigrationUnlock);
    } catch (const StorageError&) {
      // A lost connection has let go of its lock already.
    }
    throw;
  }
}

}  // namespace vandrel::server
