#pragma once
// The database a server test runs on. Without VANDREL_TEST_DATABASE (tools/with_postgres.sh sets
// it) every server keeps its SQLite file in its data folder; with it, each fixture gets a fresh
// PostgreSQL database of its own on that cluster, dropped when the fixture ends.

#include <string>

namespace vandrel::server::test {

class TestDatabase {
 public:
  TestDatabase();
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  // What ServerConfig::database takes: "" for SQLite, else this fixture's database's URI.
  const std::string& uri() const { return uri_; }
  bool postgresql() const { return !uri_.empty(); }

 private:
  std::string cluster_;  // the cluster's maintenance database
  std::string name_;
  std::string uri_;
};

// Runs statements on a PostgreSQL database; the first value of the last result goes to `value`.
// The text says what failed.
std::string runOnPostgresql(const std::string& uri, const std::string& sql, std::string* value = nullptr);

}  // namespace vandrel::server::test
