#pragma once
// `admin backup FILE`: a copy of a live SQLite server.db through SQLite's online backup (the server
// may keep running and writing), checked with integrity_check before it is reported done.

#include <filesystem>
#include <ostream>

namespace vandrel::server {

// 0 done, 1 failed (the reason on `err`); an existing FILE is never overwritten.
int backupSqlite(const std::filesystem::path& database, const std::filesystem::path& file, std::ostream& out,
                 std::ostream& err);

}  // namespace vandrel::server
