#pragma once
// The two record scenes play alike and differ in the keys of their best score and billboard.

#include <string_view>

#include "engine/core/world.hpp"
#include "game/state/keys.hpp"

namespace vandrel::game::record {

inline constexpr std::string_view kTournamentScene = "RecordMap01";
inline constexpr std::string_view kCupScene = "RecordCup";

// The tournament scene keeps "RecBestScore"; every other record scene (the cup) "CupBestScore".
inline bool isTournament(const engine::World& world) {
  return world.activeSceneName() == kTournamentScene;
}
inline bool isCup(const engine::World& world) {
  return world.activeSceneName() == kCupScene;
}
inline const Key<std::int32_t>& bestScoreKey(const engine::World& world) {
  return isTournament(world) ? keys::RecBestScore : keys::CupBestScore;
}

}  // namespace vandrel::game::record
