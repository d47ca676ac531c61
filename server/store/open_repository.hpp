#pragma once
// The repository the server runs on: PostgreSQL when a database URI is given, else the SQLite
// file in the data folder.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>

#include "server/store/pg_settings.hpp"
#include "server/store/repository.hpp"

namespace vandrel::server {

// True for what --database takes: a libpq URI ("postgresql://" or "postgres://").
bool isPostgresqlUri(const std::string& database);

std::variant<std::unique_ptr<Repository>, std::string> openRepository(const std::string& database,
                                                                      const std::filesystem::path& dataDir,
                                                                      std::chrono::milliseconds busyTimeout,
                                                                      const PgTimeouts& pgTimeouts = {});

}  // namespace vandrel::server
