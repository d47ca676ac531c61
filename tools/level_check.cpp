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

#include "app/autoplay.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/play/foot_ball_handler.hpp"
#include "game/state/integrity.hpp"
#include "platform/log.hpp"
#include "platform/services.hpp"
#include "scenes/build_list.hpp"

using namespace vandrel;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kMaxAttempts = 12;
constexpr double kMaxSeconds = 240.0;

struct Outcome {
  bool passed = false;
  int attempts = 0;
};

// One play of a map from its start, at the frontier, until the goal or kMaxAttempts failures.
Outcome playMap(int season, int map, std::uint64_t seed) {
  platform::Services services = platform::Services::fakes();
  engine::World world(engine::WorldOptions{&services, seed});
  scenes::registerBuildList(world.scenes());
  auto& prefs = *services.prefs;
  int offset = static_cast<int>(services.settings->integer("integrity.offset"));
  prefs.setInt("MaxSeason", scenes::kSeasonCount);
  prefs.setInt("Season", season);
  prefs.setInt("LoadLevelNumber", map);
  prefs.setInt("Tutorial", 1);
  game::writeBalls(prefs, 1000, offset);
  game::writeBestLevel(prefs, (season - 1) * 10 + map, offset);
  world.loadSceneNow(season);

  bool fingerDown = false;
  glm::vec2 at(0.0f);
  std::FILE* quiet = std::fopen("/dev/null", "w");
  app::Autoplay bot({[&] {
                       at = world.subsystem<engine::ui::UiSystem>().tapPoint();
                       world.input().queuePointer({0, engine::PointerEvent::Phase::Down, at});
                       fingerDown = true;
                     },
                     [](const std::string&) { return false; }},
                    quiet);
  Outcome out;
  bool wasReady = false;
  for (double t = 0.0; t < kMaxSeconds; t += kFrame) {
    if (fingerDown) {
      world.input().queuePointer({0, engine::PointerEvent::Phase::Up, at});
      fingerDown = false;
    } else {
      bot.beforeFrame(world);
    }
    world.tick(kFrame);
    engine::Object* o = world.find("Soccer Ball");
    auto* ball = o ? o->get<game::FootBallHandler>() : nullptr;
    if (!ball) break;
    if (ball->isReady && !wasReady) ++out.attempts;
    wasReady = ball->isReady;
    if (ball->MapNumber != map) {
      out.passed = true;
      break;
    }
    if (out.attempts > kMaxAttempts) break;
  }
  if (quiet) std::fclose(quiet);
  return out;
}

}  // namespace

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
        Outcome o = playMap(season, map, 1000 + static_cast<std::uint64_t>(t));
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
              kMaxAttempts + 1);
  if (!unbeaten.empty()) std::printf("never passed (season/map):%s\n", unbeaten.c_str());
  std::printf("maps passed: %d/%d\n", passedMaps, checkedMaps);
  return passedMaps == checkedMaps ? 0 : 1;
}
