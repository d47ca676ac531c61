#pragma once
// Operator commands for tournaments, the cup and the SMS outbox, and the seed of a fresh data
// folder. `vandrel-server admin` hands its arguments here (after its own options).

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "server/store/repository.hpp"

namespace vandrel::server {

// -1 when args[0] is not a command of this group; otherwise the exit code (0 done, 1 refused,
// 2 usage). Commands:
//   tournament|cup open [--start UNIX] (--finish UNIX | --days N | --hours N) [--caption TEXT]
//                       [--prizes 1:300:30,2:200:20,rest:10:1]
//   tournament|cup close ID       finish it now and pay its prizes (a planned one is removed)
//   tournament|cup list
//   tournament|cup prizes ID TABLE
//   tournament|cup board ID       the standings with account ids and exact scores
//   tournament|cup remove-score ID ACCOUNT   before the prizes are paid
//   cup caption ID TEXT
//   sms-outbox [--latest N]
// Every command takes --now UNIX in place of the system clock.
int runCompetitionAdmin(Repository& store, const std::vector<std::string>& args, std::ostream& out,
                        std::ostream& err);

// A running tournament and a running cup with 20 other players on both boards, unless the data
// folder already has any competition.
void seedCompetition(Repository& store, std::int64_t now);

// "1:300:30,2:200:20,rest:10:1"; nothing when it cannot be read.
std::optional<std::vector<Prize>> parsePrizeTable(const std::string& text);

}  // namespace vandrel::server
