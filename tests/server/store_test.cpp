// The SQLite store's schema: migrations run once, in order, and a newer database is refused.

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <random>

#include "server/store/sql_repository.hpp"

namespace vandrel::server::test {
namespace {

class Store : public ::testing::Test {
 protected:
  Store()
      : file_(std::filesystem::temp_directory_path() /
              ("vandrel-store-" + std::to_string(std::random_device{}()))) {}
  ~Store() override {
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file_.string() + suffix);
  }
  // The applied versions, as schema_migrations records them.
  std::vector<int> versions() {
    sqlite3* db = nullptr;
    sqlite3_open(file_.c_str(), &db);
    std::vector<int> out;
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
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<SqlRepository>>(SqlRepository::openSqlite(file_)));
  EXPECT_EQ(versions(), (std::vector<int>{1, 2, 3, 4, 5, 6, 10, 11, 20}));
  struct stat info {};
  ASSERT_EQ(::stat(file_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(Store, ADatabaseFromANewerServerIsRefused) {
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<SqlRepository>>(SqlRepository::openSqlite(file_)));
  sqlite3* db = nullptr;
  sqlite3_open(file_.c_str(), &db);
  sqlite3_exec(db, "INSERT INTO schema_migrations VALUES (99, 'from the future', 0)", nullptr, nullptr,
               nullptr);
  sqlite3_close(db);
  auto reopened = SqlRepository::openSqlite(file_);
  ASSERT_TRUE(std::holds_alternative<std::string>(reopened));
  EXPECT_NE(std::get<std::string>(reopened).find("schema version 99"), std::string::npos);
}

}  // namespace
}  // namespace vandrel::server::test
