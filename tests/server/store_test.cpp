// The SQLite store's schema: migrations run once, in order, a newer database is refused, and an
// older one keeps what it stored.

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <random>

#include "server/store/sql_repository.hpp"

namespace vandrel::server::test {
namespace {

// gtest builds a new fixture for each test, so each one works on its own randomly named path in
// the temporary folder, and no database exists there until openSqlite creates it.
class Store : public ::testing::Test {
 protected:
  Store()
      : file_(std::filesystem::temp_directory_path() /
              ("vandrel-store-" + std::to_string(std::random_device{}()))) {}
  ~Store() override {
    // SQLite in WAL mode keeps two side files next to the database. Removing a path that does not
    // exist just returns false, so it does not matter which of the three are there.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file_.string() + suffix);
  }
  // The applied versions, as schema_migrations records them.
  std::vector<int> versions() {
    sqlite3* db = nullptr;
    sqlite3_open(file_.c_str(), &db);
    std::vector<int> out;
    // The callback runs once per row, and returning 0 lets the query go on. If the table cannot be
    // read, the result stays empty and the comparison in the test fails.
    sqlite3_exec(
        db, "SELECT version FROM schema_migrations ORDER BY version",
        [](void* into, int, char** values, char**) {
          static_cast<std::vector<int>*>(into)->push_back(std::stoi(values[0]));
          return 0;
        },
        &out, nullptr);
    sqlite3_close(db);
    return out;
  }
  std::filesystem::path file_;
};

TEST_F(Store, MigrationsRunOnceAndTheDatabaseIsItsOwnersAlone) {
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<SqlRepository>>(SqlRepository::openSqlite(file_)));
  // The repository from the line before was a temporary and is already destroyed, so this open
  // meets a database whose migrations have all been recorded.
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<SqlRepository>>(SqlRepository::openSqlite(file_)));
  // The numbers have gaps but must ascend. A new migration has to be added here and in the list
  // that ends the last test.
  EXPECT_EQ(versions(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 10, 11, 20, 31}));
  struct stat info {};
  ASSERT_EQ(::stat(file_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(Store, ADatabaseFromANewerServerIsRefused) {
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<SqlRepository>>(SqlRepository::openSqlite(file_)));
  sqlite3* db = nullptr;
  sqlite3_open(file_.c_str(), &db);
  // 99 lies above 31, the highest version the migrations record, which is what marks the file as
  // newer.
  sqlite3_exec(db, "INSERT INTO schema_migrations VALUES (99, 'from the future', 0)", nullptr, nullptr,
               nullptr);
  sqlite3_close(db);
  auto reopened = SqlRepository::openSqlite(file_);
  ASSERT_TRUE(std::holds_alternative<std::string>(reopened));
  EXPECT_NE(std::get<std::string>(reopened).find("schema version 99"), std::string::npos);
}

// A folder from before the current document lived only in its history row: the document it kept
// in the current row is still what the account reads, also when its history row was pruned.
TEST_F(Store, AnOlderFolderKeepsItsCurrentDocuments) {
  {
    // The inner scope destroys the repository before the raw connection below changes the schema.
    auto opened = SqlRepository::openSqlite(file_);
    auto& store = *std::get<std::unique_ptr<SqlRepository>>(opened);
    NewGuest guest{std::string(32, 'a'), std::string(32, 'b'), 100, [] { return std::string("ABC234"); },
                   std::nullopt};
    // The first account in a fresh database; the checks after the reopening look it up as 1.
    AccountId id = store.createGuest(guest);
    ProgressUpload upload{"{\"BestLevel\":3}", std::string(32, 'c'), {}, {}, 100, {}};
    upload.figures.bestLevel = 3;
    store.saveProgress(id, upload, HistoryPolicy{});
  }
  sqlite3* db = nullptr;
  sqlite3_open(file_.c_str(), &db);
  // Rebuilds the older layout: the document sits in the current row and the history is empty.
  // Without its record, version 7 runs again on the next open. The stored level becomes 2 where
  // the upload had 3, so the value read back shows which copy survived.
  ASSERT_EQ(sqlite3_exec(db,
                         "ALTER TABLE progress_documents ADD COLUMN document TEXT NOT NULL DEFAULT '';"
                         "UPDATE progress_documents SET document = '{\"BestLevel\":2}';"
                         "DELETE FROM progress_history; DELETE FROM schema_migrations WHERE version = 7;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  auto reopened = SqlRepository::openSqlite(file_);
  auto& store = *std::get<std::unique_ptr<SqlRepository>>(reopened);
  EXPECT_EQ(store.account(1, std::nullopt)->progressDocument, "{\"BestLevel\":2}");
  auto history = store.progressHistory(1);
  // The history was emptied above, so this single row can only come from the reopening.
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].version, 1);
  EXPECT_EQ(versions(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 10, 11, 20, 31}));
}

}  // namespace
}  // namespace vandrel::server::test
