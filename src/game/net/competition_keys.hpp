#pragma once
// Stored keys of the tournament and the cup that only their client and panels use.

#include <cstdint>
#include <string>

#include "game/state/player_keys.hpp"
#include "game/state/stored_key.hpp"

namespace vandrel::game::competition_keys {

// The billboard names of the record scenes: the display names of the boards' first three rows.
inline constexpr Key<std::string> RecOneRank{"RecOneRank"};
inline constexpr Key<std::string> RecTwoRank{"RecTwoRank"};
inline constexpr Key<std::string> RecThreeRank{"RecThreeRank"};
inline constexpr Key<std::string> CupRecOneRank{"CupRecOneRank"};
inline constexpr Key<std::string> CupRecTwoRank{"CupRecTwoRank"};
inline constexpr Key<std::string> CupRecThreeRank{"CupRecThreeRank"};
// The player's best score on each board, as the server holds it.
inline constexpr Key<std::int32_t> RecBestScore{"RecBestScore", ranges::count};
inline constexpr Key<std::int32_t> CupBestScore{"CupBestScore", ranges::count};
// The verified phone number as typed; its presence means the player is registered.
inline constexpr Key<std::string> PhoneNumber{"PhoneNumber"};
// Set when a cup run starts: the cup scene then opens on its leaderboard.
inline constexpr Key<std::int32_t> OpenLeaderboard{"OpenLeaderboard", ranges::any};
// "true" while a claimed prize's consume has not been confirmed by the server: the prize was
// granted on the device, so it is never shown again, and the consume is sent again until the
// server answers it.
inline constexpr Key<std::string> TourPrizeConsumePending{"TourPrizeConsume_pending"};
inline constexpr Key<std::string> CupPrizeConsumePending{"CupPrizeConsume_pending"};

}  // namespace vandrel::game::competition_keys
