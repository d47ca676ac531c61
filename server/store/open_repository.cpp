/*
 * Chooses and opens the server's store, then wraps it in a RetryingRepository, so callers see a
 * plain Repository whichever database is behind it. When an opener returns a message instead of a
 * store, that text is passed on unchanged in the variant's other half.
 */
#include "server/store/open_repository.hpp"

#include "server/store/retrying_repository.hpp"
#include "server/store/sql_repository.hpp"

namespace vandrel::server {

bool isPostgresqlUri(const std::string& database) {
  return database.starts_with("postgresql://") || database.starts_with("postgres://");
}

std::variant<std::unique_ptr<Repository>, std::string> openRepository(const std::string& database,
                                                                      const std::filesystem::path& dataDir,
                                                                      std::chrono::milliseconds busyTimeout,
                                                                      const PgTimeouts& pgTimeouts) {
  if (database.empty()) {
    // The PostgreSQL time-outs play no part on this branch, just as dataDir and busyTimeout play
    // none on the other.
    auto store = SqlRepository::openSqlite(dataDir / "server.db", static_cast<int>(busyTimeout.count()));
    if (auto* message = std::get_if<std::string>(&store)) return *message;
    // No conflicts to run again on SQLite (one writer); the wrapper counts its failures.
    return std::unique_ptr<Repository>(
        std::make_unique<RetryingRepository>(std::move(std::get<std::unique_ptr<SqlRepository>>(store))));
  }
  // Refused before a connection is tried; the prefix test is case-sensitive.
  if (!isPostgresqlUri(database)) return "the database must be a postgresql:// URI";
  auto store = SqlRepository::openPostgresql(database, pgTimeouts);
  if (auto* message = std::get_if<std::string>(&store)) return *message;
  return std::unique_ptr<Repository>(
      std::make_unique<RetryingRepository>(std::move(std::get<std::unique_ptr<SqlRepository>>(store))));
}

}  // namespace vandrel::server
