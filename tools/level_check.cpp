// level_check: lets a player play every map of every season from its start, a number of times
// with different seeds, and prints a table per season: attempts, goals and pass rate (goals per
// attempt), and how many maps were passed. --maps adds each map's goals and attempts on stderr.
//
// The player is the autoplay bot unless --player names a model of a person who does not know the
// map: `steady` taps every --rhythm seconds (each gap off by up to a tenth), `hint` also taps
// once as "شوت کن!" shows. --sweep plays the rhythms 0.25, 0.3 .. 0.5, then 0.6 .. 1.2 in turn; a
// human run ends with the pass rate of season 1's maps 1-3 per rhythm. A map the bot never passes
// is named and the tool exits with status 1. --record plays the sections of the record course
// instead, list by list, and prints a pass table by list; --pro plays the four pro maps' files (or
// --pro N one).
//
//   level_check [--tries N] [--season S] [--maps] [--player bot|steady|hint] [--rhythm R | --sweep]
//   level_check --record [--tries N] [--maps]
//   level_check --pro [N] [--tries N] [--maps]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/map_trial.hpp"
#include "app/record_trial.hpp"
#include "base/log.hpp"
#include "game/play/level_data.hpp"
#include "scenes/build_list.hpp"

using namespace vandrel;

namespace {

struct MapScore {
  int goals = 0, attempts = 0;
};

struct Run {
  std::vector<std::vector<MapScore>> seasons;  // [season - 1][map], empty for seasons not played
  int passedMaps = 0, checkedMaps = 0;
  std::string unbeaten;
};

template <class Play>
Run playSeasons(int tries, int onlySeason, bool perMap, Play play) {
  Run run;
  run.seasons.resize(scenes::kSeasonCount);
  std::printf("| season | attempts | goals | pass rate | maps passed |\n|---|---|---|---|---|\n");
  for (int season = 1; season <= scenes::kSeasonCount; ++season) {
    if (onlySeason && season != onlySeason) continue;
    int attempts = 0, goals = 0, seasonPassed = 0;
    std::string detail;
    for (int map = 0; map < 10; ++map) {
      int passes = 0, mapAttempts = 0;
      for (int t = 0; t < tries; ++t) {
        app::MapTrial o = play(season, map, 1000 + static_cast<std::uint64_t>(t));
        // A try that ran out of attempts counts the attempts it made.
        mapAttempts += std::max(1, o.attempts);
        if (o.passed) ++passes;
      }
      run.seasons[static_cast<std::size_t>(season - 1)].push_back({passes, mapAttempts});
      attempts += mapAttempts;
      goals += passes;
      ++run.checkedMaps;
      if (passes) {
        ++run.passedMaps, ++seasonPassed;
      } else {
        run.unbeaten.append(" ").append(std::to_string(season)).append("/").append(std::to_string(map));
      }
      detail += "  " + std::to_string(map) + ":" + std::to_string(passes) + "/" + std::to_string(mapAttempts);
    }
    std::printf("| %d | %d | %d | %.0f%% | %d/10 |\n", season, attempts, goals,
                100.0 * goals / std::max(1, attempts), seasonPassed);
    if (perMap) std::fprintf(stderr, "season %d (goals/attempts per map):%s\n", season, detail.c_str());
  }
  std::printf("\n%d tries per map, at most %d attempts per try; pass rate = goals / attempts\n", tries,
              app::kTrialMaxAttempts + 1);
  if (!run.unbeaten.empty()) std::printf("never passed (season/map):%s\n", run.unbeaten.c_str());
  std::printf("maps passed: %d/%d\n", run.passedMaps, run.checkedMaps);
  return run;
}

// Every section of the record course's lists, tries times each; a table by list.
int playRecordSections(int tries, bool perSection) {
  auto course = game::loadRecordCourse(game::recordCourseFile());
  if (!course.ok()) {
    std::fprintf(stderr, "%s\n", course.error().c_str());
    return 2;
  }
  std::printf(
      "| list | sections | attempts | goals | pass rate | sections passed |\n|---|---|---|---|---|---|\n");
  int passed = 0, checked = 0;
  std::string unbeaten;
  for (const auto& [list, sections] : course.value().lists) {
    int attempts = 0, goals = 0, listPassed = 0;
    std::string detail;
    for (std::size_t i = 0; i < sections.size(); ++i) {
      int passes = 0, sectionAttempts = 0;
      for (int t = 0; t < tries; ++t) {
        app::MapTrial o = app::playRecordSectionWithBot(list, i, 1000 + static_cast<std::uint64_t>(t));
        sectionAttempts += std::max(1, o.attempts);
        if (o.passed) ++passes;
      }
      attempts += sectionAttempts;
      goals += passes;
      ++checked;
      if (passes)
        ++passed, ++listPassed;
      else
        unbeaten += " " + list + "/" + std::to_string(i);
      detail +=
          "  " + std::to_string(i) + ":" + std::to_string(passes) + "/" + std::to_string(sectionAttempts);
    }
    if (sections.empty()) continue;
    std::printf("| %s | %zu | %d | %d | %.0f%% | %d/%zu |\n", list.c_str(), sections.size(), attempts, goals,
                100.0 * goals / std::max(1, attempts), listPassed, sections.size());
    if (perSection)
      std::fprintf(stderr, "%s (goals/attempts per section):%s\n", list.c_str(), detail.c_str());
  }
  std::printf("\n%d tries per section, at most %d attempts per try; pass rate = goals / attempts\n", tries,
              app::kTrialMaxAttempts + 1);
  if (!unbeaten.empty()) std::printf("never passed (list/section):%s\n", unbeaten.c_str());
  std::printf("sections passed: %d/%d\n", passed, checked);
  return passed == checked ? 0 : 1;
}

// The ten maps of each pro map's file, tries times each; a table by pro map.
int playProMaps(int tries, int onlyPro, bool perMap) {
  std::printf("| pro map | attempts | goals | pass rate | levels passed |\n|---|---|---|---|---|\n");
  int passed = 0, checked = 0;
  std::string unbeaten;
  for (int pro = 1; pro <= game::kProMaps; ++pro) {
    if (onlyPro && pro != onlyPro) continue;
    int attempts = 0, goals = 0, proPassed = 0;
    std::string detail;
    for (int map = 0; map < 10; ++map) {
      int passes = 0, mapAttempts = 0;
      for (int t = 0; t < tries; ++t) {
        bool loaded = true;
        app::MapTrial o = app::playProMapWithBot(pro, map, 1000 + static_cast<std::uint64_t>(t), &loaded);
        if (!loaded) {
          std::fprintf(stderr, "%s: cannot be played\n", game::proMapFile(pro).string().c_str());
          return 2;
        }
        mapAttempts += std::max(1, o.attempts);
        if (o.passed) ++passes;
      }
      attempts += mapAttempts;
      goals += passes;
      ++checked;
      if (passes)
        ++passed, ++proPassed;
      else
        unbeaten += " " + std::to_string(pro) + "/" + std::to_string(map);
      detail += "  " + std::to_string(map) + ":" + std::to_string(passes) + "/" + std::to_string(mapAttempts);
    }
    std::printf("| %d | %d | %d | %.0f%% | %d/10 |\n", pro, attempts, goals,
                100.0 * goals / std::max(1, attempts), proPassed);
    if (perMap) std::fprintf(stderr, "pro %d (goals/attempts per level):%s\n", pro, detail.c_str());
  }
  std::printf("\n%d tries per level, at most %d attempts per try; pass rate = goals / attempts\n", tries,
              app::kTrialMaxAttempts + 1);
  if (!unbeaten.empty()) std::printf("never passed (pro map/level):%s\n", unbeaten.c_str());
  std::printf("levels passed: %d/%d\n", passed, checked);
  return passed == checked ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  int tries = 4, onlySeason = 0, onlyPro = 0;
  bool perMap = false, sweep = false, record = false, pro = false;
  std::string player = "bot";
  double rhythm = 0.6;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--tries" && i + 1 < argc)
      tries = std::max(1, std::atoi(argv[++i]));
    else if (a == "--season" && i + 1 < argc)
      onlySeason = std::atoi(argv[++i]);
    else if (a == "--maps")
      perMap = true;
    else if (a == "--player" && i + 1 < argc)
      player = argv[++i];
    else if (a == "--rhythm" && i + 1 < argc)
      rhythm = std::atof(argv[++i]);
    else if (a == "--sweep")
      sweep = true;
    else if (a == "--record")
      record = true;
    else if (a == "--pro") {
      pro = true;
      if (i + 1 < argc && argv[i + 1][0] != '-') onlyPro = std::atoi(argv[++i]);
    } else {
      player = "";
      break;
    }
  }
  bool human = player == "steady" || player == "hint";
  if ((!human && player != "bot") || (human && !sweep && (rhythm < 0.05 || rhythm > 10.0))) {
    std::fprintf(stderr,
                 "usage: level_check [--tries N] [--season S] [--maps] [--player bot|steady|hint] "
                 "[--rhythm R | --sweep]\n       level_check --record [--tries N] [--maps]\n"
                 "       level_check --pro [N] [--tries N] [--maps]\n");
    return 2;
  }
  base::Log::setMinLevel(base::LogLevel::Warning);
  if (record) return playRecordSections(tries, perMap);
  if (pro) return playProMaps(tries, onlyPro, perMap);
  if (!human) {
    Run run = playSeasons(tries, onlySeason, perMap, app::playMapWithBot);
    return run.passedMaps == run.checkedMaps ? 0 : 1;
  }

  auto kind = player == "hint" ? app::HumanPlayer::Kind::Hint : app::HumanPlayer::Kind::Steady;
  std::vector<double> rhythms{rhythm};
  if (sweep) {
    rhythms.clear();
    // Finer steps among the quick rhythms, where the first season's kick-off defenders part them.
    for (int twentieths = 5; twentieths <= 10; ++twentieths) rhythms.push_back(twentieths / 20.0);
    for (int tenths = 6; tenths <= 12; ++tenths) rhythms.push_back(tenths / 10.0);
  }
  std::vector<std::pair<double, std::vector<MapScore>>> firstSeason;
  for (double r : rhythms) {
    std::printf("%s player, a tap every %.2f s\n\n", player.c_str(), r);
    Run run = playSeasons(tries, onlySeason, perMap, [&](int season, int map, std::uint64_t seed) {
      return app::playMapAsHuman(season, map, seed, kind, r);
    });
    std::printf("\n");
    if (!run.seasons[0].empty()) firstSeason.emplace_back(r, run.seasons[0]);
  }
  if (!firstSeason.empty()) {
    std::printf("season 1, maps 1-3, %s player (goals/attempts, pass rate):\n\n", player.c_str());
    std::printf("| rhythm | map 1 | map 2 | map 3 |\n|---|---|---|---|\n");
    for (const auto& [r, maps] : firstSeason) {
      std::printf("| %.2f s |", r);
      for (int map = 1; map <= 3; ++map) {
        const MapScore& m = maps[static_cast<std::size_t>(map)];
        std::printf(" %d/%d %.0f%% |", m.goals, m.attempts, 100.0 * m.goals / std::max(1, m.attempts));
      }
      std::printf("\n");
    }
  }
  return 0;
}
