#pragma once
// What the friend-list and challenge answers hold, read whole from their answer elements.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "base/result.hpp"

namespace vandrel::game::net {

// One friend of the friend list.
struct friend_record {
  std::string currentFriendName;      // "display_name", else "username"
  std::string currentFrienduserName;  // "username" (required)
  std::int32_t currentFriendLevel = 0;
  std::string user_id = "0";
  std::int32_t balls = 0;  // the friendship's one-time gift
  bool is_received = true;
  std::string Avatar = "Default";
};

// A 64-bit whole number (Unix seconds), from a JSON integer or a text holding one.
Result<std::int64_t> secondsForm(const nlohmann::json& value);

// Fails naming the member when one is required and missing, or does not convert (16 bits for
// the level and the balls).
Result<friend_record> friendFrom(const nlohmann::json& element);

// A true/false member: a JSON boolean, or the texts "true"/"false" in any letter case.
Result<bool> booleanForm(const nlohmann::json& value);

struct ChallengeReward {
  std::int32_t balls = 0, tricks = 0;
};

// The running challenge; `order` 0 until an answer came.
struct ChallengeFeed {
  std::int64_t order = 0;
  std::int64_t finish_at = 0;
  std::int32_t max_score = 0;
  std::int32_t easy = 0, medium = 0, hard = 0;
  ChallengeReward gold, silver, bronze;
};

// The whole challenge element, or why it cannot be used.
Result<ChallengeFeed> challengeFrom(const nlohmann::json& element);

}  // namespace vandrel::game::net
