#pragma once
// The numbered schema changes of the server's database. Each runs once, in its own transaction,
// and is recorded in schema_migrations; a database newer than this build is refused rather than
// guessed at. SQLite and PostgreSQL have the same versions, each in its own dialect.

#include <span>

#include "server/store/sql_connection.hpp"

namespace vandrel::server {

struct Migration {
  int version;
  const char* name;
  const char* sql;
};

std::span<const Migration> sqliteMigrations();
std::span<const Migration> postgresqlMigrations();

// Brings the database up to the newest version of its dialect; returns that version.
int migrate(Database& db);

}  // namespace vandrel::server
