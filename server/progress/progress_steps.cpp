#include "server/progress/progress_steps.hpp"

#include <algorithm>

namespace vandrel::server {

std::optional<std::string> bestLevelStep(std::int64_t previousBest, std::int64_t previousAt,
                                         std::int64_t best, std::int64_t now, int minSecondsPerLevel) {
  if (minSecondsPerLevel <= 0 || best <= previousBest) return std::nullopt;
  std::int64_t elapsed = std::max<std::int64_t>(0, now - previousAt);
  // One level of slack: the level finished just before the previous upload may count again.
  std::int64_t allowed = 1 + elapsed / minSecondsPerLevel;
  if (best - previousBest <= allowed) return std::nullopt;
  return "BestLevel rose from " + std::to_string(previousBest) + " to " + std::to_string(best) + " in " +
         std::to_string(elapsed) + " s";
}

}  // namespace vandrel::server
