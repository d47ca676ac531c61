#pragma once
// Integrity tags of the ball count and the best level, the score signature, and the one place
// where "Balls" and "BestLevel" are written.

#include <cstdint>
#include <string>

#include "platform/prefs_store.hpp"

namespace vandrel::game {

inline constexpr const char* kBallsKey = "Balls";
inline constexpr const char* kBestLevelKey = "BestLevel";
inline constexpr const char* kBallsTagKey = "encod1";
inline constexpr const char* kBestLevelTagKey = "encod2";

// SHA-1 of the decimal text of (value + offset), as upper-case hex pairs joined by "-".
std::string integrityTag(std::int32_t value, std::int32_t offset);
// SHA-1 of the decimal text of the score truncated toward zero, as 40 lower-case hex digits.
std::string scoreSignature(float score);

// Writes the value and its tag in one store transaction, so that no crash can part them.
void writeBalls(platform::PrefsStore& prefs, std::int32_t balls, std::int32_t offset);
void writeBestLevel(platform::PrefsStore& prefs, std::int32_t bestLevel, std::int32_t offset);

// True when both stored tags equal the tags of the stored values.
bool tagsMatch(const platform::PrefsStore& prefs, std::int32_t offset);

}  // namespace vandrel::game
