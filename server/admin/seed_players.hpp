#pragma once
// The players a fresh install can meet: the first seed players of the competition seed get a
// played record (best level, medals, an avatar), so that their friend rows and public profiles
// show something. `vandrel-server admin players` prints their invite codes (SEED0001 ...).

#include <cstdint>

namespace vandrel::server {

class Repository;

void seedPlayersToMeet(Repository& store, std::int64_t now);

}  // namespace vandrel::server
