#pragma once
// One trial of a season map: a fresh world at the frontier of that map, a player tapping, until
// the goal or too many failed attempts. The player is the autoplay bot (which knows the map) or a
// model of a person who does not: it sees only the clock and whether "شوت کن!" is on screen.
// Used by the level tool and the map tests.

#include <cstdint>
#include <random>

namespace vandrel::app {

struct MapTrial {
  bool passed = false;
  int attempts = 0;  // attempts started, the passing one included
};

inline constexpr int kTrialMaxAttempts = 12;

MapTrial playMapWithBot(int season, int map, std::uint64_t seed);
// A map of a pro map's level file (assets/levels/proN.json), built as a season scene of its own
// after the game's scenes, so that the same bot plays it; false in `loaded` when the file is bad.
MapTrial playProMapWithBot(int pro, int map, std::uint64_t seed, bool* loaded = nullptr);

// A person learning the game: taps at a steady rhythm, each gap off by up to a tenth either way,
// and (Hint) once more the first frame the final-kick hint shows.
class HumanPlayer {
 public:
  enum class Kind { Steady, Hint };
  static constexpr double kJitter = 0.1;

  HumanPlayer(Kind kind, double rhythm, std::uint64_t seed);
  // Called once before every frame of `frame` seconds with what the screen shows; true: tap now.
  bool tapThisFrame(double frame, bool hintShown);

 private:
  double nextGap();

  Kind kind_;
  double rhythm_;
  std::mt19937_64 random_;
  double untilTap_;
  bool hintWas_ = false;
};

MapTrial playMapAsHuman(int season, int map, std::uint64_t seed, HumanPlayer::Kind kind, double rhythm);

}  // namespace vandrel::app
