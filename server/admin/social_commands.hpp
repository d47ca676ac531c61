#pragma once
// Operator commands for news, challenge periods, gift codes, the account-link gift and the banner
// metadata, and the first-start seed of a fresh data folder.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "server/store/repository.hpp"

namespace vandrel::server {

// args[0] is the command. -1 when it is not one of these; otherwise the exit code (0 done,
// 1 refused by the store, 2 bad arguments).
int runSocialAdmin(Repository& store, const std::vector<std::string>& args, std::ostream& out,
                   std::ostream& err);

// A news item, a challenge period running from `now` and a gift code; does nothing when the folder
// was seeded before.
void seedSocial(Repository& store, std::int64_t now);

}  // namespace vandrel::server
