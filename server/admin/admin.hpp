#pragma once
// The operator commands, `vandrel-server admin --data-dir DIR <command> ...`, and the seeding of a
// fresh data folder. Both are lists of area functions: each area (players, social, competition)
// owns its commands and its seed data, and plugging one in is one line in admin.cpp.

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "server/store/repository.hpp"

namespace vandrel::server {

// Runs `args` (the command and its arguments) when the command is the area's: 0 on success, a
// positive exit code on failure (the reason on `err`), -1 when the command is not the area's.
// Given {"help"}, an area prints its commands' lines to `out`.
using AdminArea = int (*)(Repository& store, const std::vector<std::string>& args, std::ostream& out,
                          std::ostream& err);
// Puts an area's starting data into a fresh data folder; running it again changes nothing.
using Seeder = void (*)(Repository& store, std::int64_t now);

// The players' commands: players, player, restore, revoke-tokens.
int runPlayerAdmin(Repository& store, const std::vector<std::string>& args, std::ostream& out,
                   std::ostream& err);

const std::vector<AdminArea>& adminAreas();
const std::vector<Seeder>& seeders();

// Tries the areas in turn; "help" (or no command) lists every area's commands.
int dispatchAdmin(Repository& store, const std::vector<std::string>& args, std::ostream& out,
                  std::ostream& err, const std::vector<AdminArea>& areas = adminAreas());

// `args` as given after "admin": --data-dir DIR, then the command. Opens the folder's database
// (migrations applied; a folder without one is refused) and dispatches.
int runAdmin(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Runs every seeder, once per data folder: a marker file records that seeding finished.
void seedDataFolder(Repository& store, const std::filesystem::path& dataDir, std::int64_t now,
                    const std::vector<Seeder>& list = seeders());

}  // namespace vandrel::server
