#include "game/state/integrity.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/digest.hpp"
#include "platform/log.hpp"

namespace vandrel::game {

std::string integrityTag(std::int32_t value, std::int32_t offset) {
  // 32-bit wrap-around, as every build that shares stored state computes it.
  auto sum =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(offset));
  return platform::hexPairsUpperDashed(platform::sha1(std::to_string(sum)));
}

std::string scoreSignature(float score) {
  std::int32_t whole = 0;
  if (std::isfinite(score))
    whole = static_cast<std::int32_t>(std::clamp<double>(std::trunc(score),
                                                         std::numeric_limits<std::int32_t>::min(),
                                                         std::numeric_limits<std::int32_t>::max()));
  platform::logDebug("state", "score signature of " + std::to_string(score) + " as " + std::to_string(whole));
  return platform::hexLower(platform::sha1(std::to_string(whole)));
}

static void writeTagged(platform::PrefsStore& prefs, const char* key, const char* tagKey, std::int32_t value,
                        std::int32_t offset) {
  prefs.transaction([&] {
    prefs.setInt(key, value);
    prefs.setText(tagKey, integrityTag(prefs.getInt(key), offset));
  });
}

void writeBalls(platform::PrefsStore& prefs, std::int32_t balls, std::int32_t offset) {
  writeTagged(prefs, kBallsKey, kBallsTagKey, balls, offset);
}

void writeBestLevel(platform::PrefsStore& prefs, std::int32_t bestLevel, std::int32_t offset) {
  writeTagged(prefs, kBestLevelKey, kBestLevelTagKey, bestLevel, offset);
}

bool tagsMatch(const platform::PrefsStore& prefs, std::int32_t offset) {
  return integrityTag(prefs.getInt(kBallsKey), offset) == prefs.getText(kBallsTagKey) &&
         integrityTag(prefs.getInt(kBestLevelKey), offset) == prefs.getText(kBestLevelTagKey);
}

}  // namespace vandrel::game
