// level_check: lets the autoplay bot play every map of every season from its start, a number of
// times with different seeds, and prints a table per season: attempts, goals and pass rate (goals
// per attempt), and how many maps were passed. A map the bot never passes is named and the tool
// exits with status 1. --maps adds each map's goals and attempts on stderr.
//
//   level_check [--tries N] [--season S] [--maps]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/map_trial.hpp"
#include "base/log.hpp"
#include "scenes/build_list.hpp"

using namespace vandrel;

int main(int argc, char** argv) {
  int tries = 4, onlySeason = 0;
  bool perMap = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--tries" && i + 1 < argc)
      tries = std::max(1, std::atoi(argv[++i]));
    else if (a == "--season" && i + 1 < argc)
      onlySeason = std::atoi(argv[++i]);
    else if (a == "--maps")
      perMap = true;
    else {
      std::fprintf(stderr, "usage: level_check [--tries N] [--season S] [--maps]\n");
      return 2;
    }
  }
  platform::Log::setMinLevel(platform::LogLevel::Warning);
  int passedMaps = 0, checkedMaps = 0;
  std::string unbeaten;
  std::printf("| season | attempts | goals | pass rate | maps passed |\n|---|---|---|---|---|\n");
  for (int season = 1; season <= scenes::kSeasonCount; ++season) {
    if (onlySeason && season != onlySeason) continue;
    int attempts = 0, goals = 0, seasonPassed = 0;
    std::string detail;
    for (int map = 0; map < 10; ++map) {
      int passes = 0, mapAttempts = 0;
      for (int t = 0; t < tries; ++t) {
        app::MapTrial o = app::playMapWithBot(season, map, 1000 + static_cast<std::uint64_t>(t));
        // A try that ran out of attempts counts the attempts it made.
        mapAttempts += std::max(1, o.attempts);
        if (o.passed) ++passes;
      }
      attempts += mapAttempts;
      goals += passes;
      ++checkedMaps;
      if (passes) {
        ++passedMaps, ++seasonPassed;
      } else {
        unbeaten += " " + std::to_string(season) + "/" + std::to_string(map);
      }
      detail += "  " + std::to_string(map) + ":" + std::to_string(passes) + "/" + std::to_string(mapAttempts);
    }
    std::printf("| %d | %d | %d | %.0f%% | %d/10 |\n", season, attempts, goals,
                100.0 * goals / std::max(1, attempts), seasonPassed);
    if (perMap) std::fprintf(stderr, "season %d (goals/attempts per map):%s\n", season, detail.c_str());
  }
  std::printf("\n%d tries per map, at most %d attempts per try; pass rate = goals / attempts\n", tries,
              app::kTrialMaxAttempts + 1);
  if (!unbeaten.empty()) std::printf("never passed (season/map):%s\n", unbeaten.c_str());
  std::printf("maps passed: %d/%d\n", passedMaps, checkedMaps);
  return passedMaps == checkedMaps ? 0 : 1;
}
