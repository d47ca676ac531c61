// The PostgreSQL side of the store: the same schema versions as SQLite, a newer database refused,
// and the placeholders SQLite's statements are written with turned into PostgreSQL's.

#include <gtest/gtest.h>

#include "server/store/pg_database.hpp"
#include "server/store/sql_migrations.hpp"
#include "server/store/sql_repository.hpp"
#include "server/test_database.hpp"

namespace vandrel::server::test {
namespace {

// Checks the placeholder translation with plain strings, then the store's opening and migrations
// against a real database. SqlRepository::openPostgresql returns either a repository or a string
// with the reason, and the store tests look at which of the two they got. Those that need a live
// PostgreSQL skip themselves when TestDatabase offers none; the placeholder and
// unreachable-address tests run without one.
TEST(PgPlaceholders, AreNumberedAsSqliteNumbersThemAndLeftAloneInQuotes) {
  struct Case {
    const char* sql;
    const char* expected;
    int parameters;
  };
  // The count is the highest number in use, not the number of marks: ?1 written twice gives 1. In
  // "?2, ?1, ?" the highest so far is 2, so the bare mark becomes $3. A doubled quote does not end
  // the literal, so the mark in 'it''s ?' stays text.
  const Case cases[] = {
      {"SELECT 1", "SELECT 1", 0},
      {"WHERE a = ? AND b = ?", "WHERE a = $1 AND b = $2", 2},
      {"WHERE ?1 IS NULL OR kind = ?1", "WHERE $1 IS NULL OR kind = $1", 1},
      // A bare ? after ?2 takes the next number, as in SQLite.
      {"VALUES (?2, ?1, ?)", "VALUES ($2, $1, $3)", 3},
      {"WHERE t = '?' AND \"col?\" = ?", "WHERE t = '?' AND \"col?\" = $1", 1},
      {"WHERE t = 'it''s ?' AND x = ?", "WHERE t = 'it''s ?' AND x = $1", 1},
  };
  for (const auto& c : cases) {
    // Starts at -1 so that the case expecting 0 passes only if the function really writes the
    // count.
    int parameters = -1;
    EXPECT_EQ(toPostgresqlPlaceholders(c.sql, &parameters), c.expected) << c.sql;
    EXPECT_EQ(parameters, c.parameters) << c.sql;
  }
}

TEST(PgStore, HasTheSqliteVersionsAppliedOnceAndRefusesANewerDatabase) {
  TestDatabase database;
  if (!database.postgresql()) GTEST_SKIP() << "needs VANDREL_TEST_DATABASE (tools/with_postgres.sh)";
  std::vector<int> sqlite, postgresql;
  for (const auto& m : sqliteMigrations()) sqlite.push_back(m.version);
  for (const auto& m : postgresqlMigrations()) postgresql.push_back(m.version);
  EXPECT_EQ(postgresql, sqlite);

  ASSERT_TRUE(
      std::holds_alternative<std::unique_ptr<SqlRepository>>(SqlRepository::openPostgresql(database.uri())));
  ASSERT_TRUE(
      std::holds_alternative<std::unique_ptr<SqlRepository>>(SqlRepository::openPostgresql(database.uri())));
  std::string count;
  ASSERT_EQ(runOnPostgresql(database.uri(), "SELECT COUNT(*) FROM schema_migrations", &count), "");
  // After two opens there is still one row per migration, so the second open applied none again.
  EXPECT_EQ(count, std::to_string(sqlite.size()));

  ASSERT_EQ(
      runOnPostgresql(database.uri(), "INSERT INTO schema_migrations VALUES (99, 'from the future', 0)"), "");
  auto reopened = SqlRepository::openPostgresql(database.uri());
  ASSERT_TRUE(std::holds_alternative<std::string>(reopened));
  EXPECT_NE(std::get<std::string>(reopened).find("schema version 99"), std::string::npos);
}

// As on SQLite (store_test.cpp): a database from before the current document lived only in its
// history row still reads the document it kept in the current row, history pruned or not.
TEST(PgStore, AnOlderDatabaseKeepsItsCurrentDocuments) {
  TestDatabase database;
  if (!database.postgresql()) GTEST_SKIP() << "needs VANDREL_TEST_DATABASE (tools/with_postgres.sh)";
  AccountId id = 0;
  {
    // The inner scope closes this repository before the tables are altered behind its back; only
    // the account id is carried out.
    auto opened = SqlRepository::openPostgresql(database.uri());
    auto& store = *std::get<std::unique_ptr<SqlRepository>>(opened);
    id = store.createGuest({std::string(32, 'a'), std::string(32, 'b'), 100,
                            [] { return std::string("ABC234"); }, std::nullopt});
    ProgressUpload upload{"{\"BestLevel\":3}", std::string(32, 'c'), {}, {}, 100, {}};
    upload.figures.bestLevel = 3;
    store.saveProgress(id, upload, HistoryPolicy{});
  }
  // Takes the database back to the older layout: the document column returns, the history is
  // emptied, and version 7 is unrecorded so that the next open applies it again. The old row says
  // BestLevel 2 where the upload said 3, which shows later which one was read.
  ASSERT_EQ(runOnPostgresql(database.uri(),
                            "ALTER TABLE progress_documents ADD COLUMN document TEXT NOT NULL DEFAULT '';"
                            "UPDATE progress_documents SET document = '{\"BestLevel\":2}';"
                            "DELETE FROM progress_history; DELETE FROM schema_migrations WHERE version = 7;"),
            "");
  auto reopened = SqlRepository::openPostgresql(database.uri());
  // The streamed std::get runs only when the assertion fails, which is when the variant should
  // hold the string; on success it would throw.
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<SqlRepository>>(reopened))
      << std::get<std::string>(reopened);
  auto& store = *std::get<std::unique_ptr<SqlRepository>>(reopened);
  EXPECT_EQ(store.account(id, std::nullopt)->progressDocument, "{\"BestLevel\":2}");
  auto history = store.progressHistory(id);
  // The history was emptied above, so this one row must have come from the document in the current
  // row, under its version 1.
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].version, 1);
}

TEST(PgStore, AnUnreachableDatabaseIsAReasonNotAStart) {
  // Nothing is expected to listen on port 1 of the loopback address, and connect_timeout limits
  // the wait to two seconds if no refusal comes.
  auto opened = SqlRepository::openPostgresql("postgresql://nobody@127.0.0.1:1/none?connect_timeout=2");
  ASSERT_TRUE(std::holds_alternative<std::string>(opened));
  EXPECT_NE(std::get<std::string>(opened).find("cannot be reached"), std::string::npos)
      << std::get<std::string>(opened);
}

}  // namespace
}  // namespace vandrel::server::test
