#pragma once
// A stored key as the game names it: the key's text, its value type and, for numbers, the range in
// which the game uses the value. Keys are constants of the key table (keys.hpp), so a misspelt key
// does not compile; reads and writes go through game::Prefs (prefs.hpp).

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "platform/prefs_store.hpp"

namespace vandrel::game {

// The range of a stored number. A stored value outside it is brought to the nearest end when the
// game reads it; `upTo` optionally names an integer key whose positive value lowers the top (the
// season count of the build caps the season).
template <typename T>
struct Range {
  T min;
  T max;
  std::string_view upTo{};

  constexpr T clamp(T value) const {
    if (!(value >= min)) return min;  // also a float that is not a number
    return value > max ? max : value;
  }
};
// Text keys carry no range.
template <>
struct Range<std::string> {};

// Who may write a key: anyone through Prefs::set, or only the tag rule (integrity.hpp), which
// writes a value and its integrity tag in one transaction.
enum class Writer { Anyone, TagRule };

// How soon a write of the key must be on disk: its class in the key table (player_keys.hpp).
using platform::Durability;

template <typename T, Writer W = Writer::Anyone>
struct Key {
  std::string_view name;
  Range<T> range{};
  Durability durability = Durability::Now;
};

// "Balls", "BestLevel" and their tags: readable everywhere, written only by the tag rule.
template <typename T>
using TaggedKey = Key<T, Writer::TagRule>;

// a + b kept within `range` (no 32-bit overflow whatever the operands).
constexpr std::int32_t clampedSum(std::int32_t a, std::int32_t b, const Range<std::int32_t>& range) {
  std::int64_t sum = std::int64_t{a} + b;
  if (sum < range.min) return range.min;
  if (sum > range.max) return range.max;
  return static_cast<std::int32_t>(sum);
}

}  // namespace vandrel::game
