#pragma once
// Stored keys of the tournament and the cup that only their client and panels use.

#include <cstdint>
#include <string>

#include "game/state/player_keys.hpp"
#include "game/state/stored_key.hpp"

namespace vandrel::game::competition_keys {

// The billboard names and the best scores are in the key table (keys::RecOneRank, ...,
// keys::RecBestScore, keys::CupBestScore).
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
