#pragma once
// Integrity tags of the ball count and the best level, the score signature, and the tag rule: the
// one place where "Balls", "BestLevel" and their tags "encod1", "encod2" are written.

#include <cstdint>
#include <string>

#include "platform/prefs_store.hpp"

namespace vandrel::game {

// SHA-1 of the decimal text of (value + offset), as upper-case hex pairs joined by "-".
std::string integrityTag(std::int32_t value, std::int32_t offset);
// SHA-1 of the decimal text of the score truncated toward zero, as 40 lower-case hex digits.
std::string scoreSignature(float score);

// Writes the value and its tag in one store transaction, so that no crash can part them.
void writeBalls(platform::PrefsStore& prefs, std::int32_t balls, std::int32_t offset);
void writeBestLevel(platform::PrefsStore& prefs, std::int32_t bestLevel, std::int32_t offset);
// Adds to the ball count read, staying within the ball range, and writes the sum with its tag.
void addBalls(platform::PrefsStore& prefs, std::int32_t balls, std::int32_t offset);

// Writes the tag of each stored value whose tag is missing (a first start, an older install).
void writeMissingTags(platform::PrefsStore& prefs, std::int32_t offset);
// True when both stored tags equal the tags of the stored values (as stored, out of range or not).
bool tagsMatch(const platform::PrefsStore& prefs, std::int32_t offset);

}  // namespace vandrel::game
