/*
 * Creates a randomly named PostgreSQL database on the cluster the environment names and drops it
 * at the end, with a new connection for each call. When the variable is unset or empty, the name
 * and URI stay empty, which selects SQLite and leaves the destructor nothing to drop.
 */
#include "server/test_database.hpp"

#include <libpq-fe.h>

#include <cstdlib>
#include <random>
#include <stdexcept>

namespace vandrel::server::test {

std::string runOnPostgresql(const std::string& uri, const std::string& sql, std::string* value) {
  PGconn* conn = PQconnectdb(uri.c_str());
  std::string error;
  if (PQstatus(conn) != CONNECTION_OK) {
    error = PQerrorMessage(conn);
  } else {
    PGresult* result = PQexec(conn, sql.c_str());
    if (PQresultStatus(result) != PGRES_COMMAND_OK && PQresultStatus(result) != PGRES_TUPLES_OK)
      error = PQresultErrorMessage(result);
    else if (value && PQntuples(result) > 0 && PQnfields(result) > 0)
      *value = PQgetvalue(result, 0, 0);
    PQclear(result);
  }
  // Needed after a failed connection too. The error text was copied before, as libpq's message
  // goes with the connection.
  PQfinish(conn);
  return error;
}

TestDatabase::TestDatabase() {
  const char* cluster = std::getenv("VANDREL_TEST_DATABASE");
  if (!cluster || !*cluster) return;
  cluster_ = cluster;
  std::random_device seed;
  name_ = "vandrel_test_" + std::to_string(seed()) + "_" + std::to_string(seed());
  if (auto error = runOnPostgresql(cluster_, "CREATE DATABASE " + name_); !error.empty())
    throw std::runtime_error("cannot create the test database: " + error);
  auto slash = cluster_.rfind('/');
  auto query = cluster_.find('?', slash);
  // Swaps the database name and keeps the parameters: a URI ending in /postgres?sslmode=disable
  // then ends in /vandrel_test_1_2?sslmode=disable.
  uri_ = cluster_.substr(0, slash + 1) + name_ + (query == std::string::npos ? "" : cluster_.substr(query));
}

TestDatabase::~TestDatabase() {
  // FORCE ends sessions still connected, which would otherwise make the drop fail.
  if (!name_.empty()) runOnPostgresql(cluster_, "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
}

}  // namespace vandrel::server::test
