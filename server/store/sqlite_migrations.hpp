#pragma once
// The numbered schema changes of the server's SQLite database. Each runs once, in order, in its
// own transaction, and is recorded in schema_migrations; a database newer than this build is
// refused rather than guessed at.

#include "server/store/sqlite_database.hpp"

namespace vandrel::server {

// Brings the database up to the newest version; returns that version.
int migrate(Database& db);

}  // namespace vandrel::server
