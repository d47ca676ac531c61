#pragma once
// A typed constant for every row of the key table (player_keys.hpp), and the patterned families:
// game code names keys only through these, so a misspelt key does not compile.
//   Prefs prefs(world());
//   int season = prefs.get(keys::Season);
//   prefs.set(keys::LoadLevelNumber, 0);

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/state/avatar_catalogue.hpp"
#include "game/state/player_keys.hpp"
#include "game/state/stored_key.hpp"

#define VANDREL_KEY_VALUE_int32 std::int32_t
#define VANDREL_KEY_VALUE_float float
#define VANDREL_KEY_VALUE_text std::string

namespace vandrel::game::keys {

#define VANDREL_PLAIN_KEY(type, field, key, range, durability) \
  inline constexpr Key<VANDREL_KEY_VALUE_##type> field{key, ranges::range, Durability::durability};
#define VANDREL_TAGGED_KEY(type, field, key, range, durability) \
  inline constexpr TaggedKey<VANDREL_KEY_VALUE_##type> field{key, ranges::range, Durability::durability};
#define VANDREL_NOT_A_KEY(type, field)
VANDREL_PLAYER_STATE(VANDREL_PLAIN_KEY, VANDREL_PLAIN_KEY, VANDREL_TAGGED_KEY, VANDREL_NOT_A_KEY)
VANDREL_STORED_KEYS(VANDREL_PLAIN_KEY, VANDREL_TAGGED_KEY)
#undef VANDREL_PLAIN_KEY
#undef VANDREL_TAGGED_KEY

// The challenge rows: "Row"+i is 1 once the row's challenge is finished, "Challeng"+i describes it.
inline constexpr std::size_t kChallengeRows = 9;
inline constexpr std::array<Key<std::int32_t>, kChallengeRows> Row = {{
    {"Row0", ranges::any},
    {"Row1", ranges::any},
    {"Row2", ranges::any},
    {"Row3", ranges::any},
    {"Row4", ranges::any},
    {"Row5", ranges::any},
    {"Row6", ranges::any},
    {"Row7", ranges::any},
    {"Row8", ranges::any},
}};
inline constexpr std::array<Key<std::string>, kChallengeRows> Challeng = {{
    {"Challeng0"},
    {"Challeng1"},
    {"Challeng2"},
    {"Challeng3"},
    {"Challeng4"},
    {"Challeng5"},
    {"Challeng6"},
    {"Challeng7"},
    {"Challeng8"},
}};

// The ownership key of each catalogue avatar, named by its identifier, in catalogue order. Only 1
// means owned, so any other value is taken as stored.
inline constexpr std::array<Key<std::int32_t>, kAvatarIds.size()> Avatar = [] {
  std::array<Key<std::int32_t>, kAvatarIds.size()> all{};
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = {kAvatarIds[i], ranges::any};
  return all;
}();

// The ownership key of an avatar identifier; nothing for a name outside the catalogue.
constexpr std::optional<Key<std::int32_t>> avatar(std::string_view id) {
  for (const auto& key : Avatar)
    if (key.name == id) return key;
  return std::nullopt;
}

// Calls visit(key) for every stored key the game knows, families included.
template <typename Visit>
void forEachKey(Visit&& visit) {
#define VANDREL_VISIT_KEY(type, field, ...) visit(field);
  VANDREL_PLAYER_STATE(VANDREL_VISIT_KEY, VANDREL_VISIT_KEY, VANDREL_VISIT_KEY, VANDREL_NOT_A_KEY)
  VANDREL_STORED_KEYS(VANDREL_VISIT_KEY, VANDREL_VISIT_KEY)
#undef VANDREL_VISIT_KEY
  for (const auto& key : Row) visit(key);
  for (const auto& key : Challeng) visit(key);
  for (const auto& key : Avatar) visit(key);
}

#undef VANDREL_NOT_A_KEY

}  // namespace vandrel::game::keys

#undef VANDREL_KEY_VALUE_int32
#undef VANDREL_KEY_VALUE_float
#undef VANDREL_KEY_VALUE_text
