#pragma once
// The settings of tournaments, the cup and phone verification.

#include <cstdint>

#include "server/store/competition_repository.hpp"

namespace vandrel::server {

struct CompetitionSettings {
  // A run's score grows with the distance covered; anything above this is not a run.
  double maxScorePerRun = 1'000'000;
  // What a run can reach: the record course scores 10/3 a metre and a section is 60 m (200), and
  // a section takes at least 2 s of play (the set-back after a goal and the ready pause), so at
  // most 100 a second; times the longest run we allow. A score above it is refused, kept in the
  // audit as held ("beyond a run") and listed by `admin tournament|cup held ID`.
  double scorePerSecondOfPlay = 100;
  std::int64_t longestRunSeconds = 3600;
  std::int64_t minSecondsBetweenScores = 20;  // per account and competition
  int topRows = 50;                           // rows of a board's top list (the cup client draws all)
  std::int64_t prizeExpiryDays = 30;          // after the competition's finish
  bool cupOffered = true;                     // the cup button and its phone registration
  std::int64_t phoneCodeLifetimeSeconds = 300;
  int phoneCodeWrongTries = 5;
  PhoneLimits phoneLimits;
};

}  // namespace vandrel::server
