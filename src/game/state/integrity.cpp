/*
 * Ties the ball count and the best level to hash tags stored beside them. Writers go through
 * writeTagged, which stores the value and then derives its tag, and tagsMatch later derives both
 * tags again and compares. Every call on the same stored state needs the same offset, or the tags
 * differ.
 */
#include "game/state/integrity.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/digest.hpp"
#include "base/log.hpp"
#include "game/state/prefs.hpp"

namespace vandrel::game {
namespace {

struct TaggedValue {
  const TaggedKey<std::int32_t>& value;
  const TaggedKey<std::string>& tag;
};
const TaggedValue kBalls{keys::Balls, keys::BallsTag};
const TaggedValue kBestLevel{keys::BestLevel, keys::BestLevelTag};

// The tag is made from the value read back from the store, exactly as stored.
std::string storedTag(const platform::PrefsStore& prefs, const TaggedValue& t, std::int32_t offset) {
  // Reads the raw integer, not through Prefs, whose range would alter an out-of-range value before
  // hashing.
  return integrityTag(prefs.getInt(t.value.name), offset);
}

void writeTagged(platform::PrefsStore& prefs, const TaggedValue& t, std::int32_t value, std::int32_t offset) {
  // The value goes first because storedTag reads it back from the store.
  prefs.transaction([&] {
    prefs.setInt(t.value.name, value);
    prefs.setText(t.tag.name, storedTag(prefs, t, offset));
  });
}

}  // namespace

// Added as unsigned because signed overflow is undefined: 2147483647 with offset 1 hashes the text
// "-2147483648".
std::string integrityTag(std::int32_t value, std::int32_t offset) {
  // 32-bit wrap-around, as every build that shares stored state computes it.
  auto sum =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(offset));
  return base::hexPairsUpperDashed(base::sha1(std::to_string(sum)));
}

// NaN and infinities sign as 0. Clamping happens in double, which holds both int32 limits exactly,
// so the cast cannot overflow: 3e9 signs as 2147483647, and -3.7 as -3.
std::string scoreSignature(float score) {
  std::int32_t whole = 0;
  if (std::isfinite(score))
    whole = static_cast<std::int32_t>(std::clamp<double>(std::trunc(score),
                                                         std::numeric_limits<std::int32_t>::min(),
                                                         std::numeric_limits<std::int32_t>::max()));
  base::logDebug("state", "score signature of " + std::to_string(score) + " as " + std::to_string(whole));
  return base::hexLower(base::sha1(std::to_string(whole)));
}

void writeBalls(platform::PrefsStore& prefs, std::int32_t balls, std::int32_t offset) {
  writeTagged(prefs, kBalls, balls, offset);
}

void writeBestLevel(platform::PrefsStore& prefs, std::int32_t bestLevel, std::int32_t offset) {
  writeTagged(prefs, kBestLevel, bestLevel, offset);
}

void addBalls(platform::PrefsStore& prefs, std::int32_t balls, std::int32_t offset) {
  writeBalls(prefs, clampedSum(Prefs(prefs).get(keys::Balls), balls, keys::Balls.range), offset);
}

void writeMissingTags(platform::PrefsStore& prefs, std::int32_t offset) {
  // A tag already present is kept even if it does not fit, leaving the mismatch for tagsMatch to
  // find.
  for (const TaggedValue* t : {&kBalls, &kBestLevel})
    if (!prefs.hasKey(t->tag.name)) prefs.setText(t->tag.name, storedTag(prefs, *t, offset));
}

bool tagsMatch(const platform::PrefsStore& prefs, std::int32_t offset) {
  return storedTag(prefs, kBalls, offset) == prefs.getText(keys::BallsTag.name) &&
         storedTag(prefs, kBestLevel, offset) == prefs.getText(keys::BestLevelTag.name);
}

}  // namespace vandrel::game
