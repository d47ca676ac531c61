#pragma once
// Steps between consecutive documents of one player that play cannot explain. They are flagged
// for review, never refused: the server cannot tell cheating from play.

#include <cstdint>
#include <optional>
#include <string>

namespace vandrel::server {

// "BestLevel" rises by one per finished level, and a level takes at least `minSecondsPerLevel`;
// a rise beyond one level more than the time allows is reported (0: no check).
std::optional<std::string> bestLevelStep(std::int64_t previousBest, std::int64_t previousAt,
                                         std::int64_t best, std::int64_t now, int minSecondsPerLevel);

}  // namespace vandrel::server
