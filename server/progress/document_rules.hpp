#pragma once
// What a stored progress document must satisfy: the client's download applies it member by
// member and stops at the first one it cannot apply (and retries every 5 s, forever), so an
// upload that would stop it is refused and the previous document kept. Values the client takes
// but that play cannot explain are accepted and flagged for review.
// The member rules themselves are the game's (protocol/progress_document.hpp); this adds the
// server's own limits and plausibility checks.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/store/repository.hpp"

namespace vandrel::server {

struct DocumentLimits {
  std::size_t maxBytes = 64 * 1024;
  int seasonCount = 8;  // "BestLevel" above 10 per season is flagged
  std::int64_t ballsCap = 1'000'000;
  // "BestLevel" rising faster than one level per this many seconds since the last document is
  // flagged (0: no check).
  int minSecondsPerLevel = 20;
};

struct DocumentCheck {
  std::optional<std::string> refusal;  // why it cannot be stored; nothing when it can
  std::vector<std::string> flags;      // plausibility warnings
  ProgressFigures figures;             // valid when there is no refusal
};

DocumentCheck checkProgressDocument(std::string_view text, const DocumentLimits& limits);

}  // namespace vandrel::server
