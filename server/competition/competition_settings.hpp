#pragma once
// The settings of tournaments, the cup and phone verification.

#include <cstdint>

#include "server/store/competition_repository.hpp"

namespace vandrel::server {

struct CompetitionSettings {
  // A run's score grows with the distance covered; anything above this is not a run.
  double maxScorePerRun = 1'000'000;
  std::int64_t minSecondsBetweenScores = 20;  // per account and competition
  int topRows = 50;                           // rows of a board's top list (the cup client draws all)
  std::int64_t prizeExpiryDays = 30;          // after the competition's finish
  bool cupOffered = true;                     // the cup button and its phone registration
  std::int64_t phoneCodeLifetimeSeconds = 300;
  int phoneCodeWrongTries = 5;
  PhoneLimits phoneLimits;
};

}  // namespace vandrel::server
