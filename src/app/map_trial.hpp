#pragma once
// One trial of a season map by the autoplay bot: a fresh world at the frontier of that map, the
// bot tapping as a player would, until the goal or too many failed attempts. Used by the level
// tool and the map tests.

#include <cstdint>

namespace vandrel::app {

struct MapTrial {
  bool passed = false;
  int attempts = 0;  // attempts started, the passing one included
};

inline constexpr int kTrialMaxAttempts = 12;

MapTrial playMapWithBot(int season, int map, std::uint64_t seed);

}  // namespace vandrel::app
