// level_check: lets the autoplay bot play every map of every season from its start, a number of
// times with different seeds, and prints for each map how often it was passed and how many
// attempts a pass took. A map the bot never passes is reported and the tool exits with status 1.
//
//   level_check [--tries N] [--season S]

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
  int tries = 5, onlySeason = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--tries")
      tries = std::atoi(argv[i + 1]);
    else if (a == "--season")
      onlySeason = std::atoi(argv[i + 1]);
    else {
      std::fprintf(stderr, "usage: level_check [--tries N] [--season S]\n");
      return 2;
    }
  }
  platform::Log::setMinLevel(platform::LogLevel::Warning);
  int unbeaten = 0;
  for (int season = 1; season <= scenes::kSeasonCount; ++season) {
    if (onlySeason && season != onlySeason) continue;
    std::printf("season %d:", season);
    for (int map = 0; map < 10; ++map) {
      int passes = 0, attempts = 0;
      for (int t = 0; t < tries; ++t) {
        Outcome o = playMap(season, map, 1000 + static_cast<std::uint64_t>(t));
        if (o.passed) ++passes, attempts += o.attempts;
      }
      if (!passes) ++unbeaten;
      std::printf("  %d:%d/%d", map, passes, tries);
      if (passes) std::printf("(%.1f)", static_cast<double>(attempts) / passes);
    }
    std::printf("\n");
  }
  std::printf("passes per map out of %d tries, with the mean attempts per pass in brackets\n", tries);
  if (unbeaten) std::printf("%d map(s) never passed\n", unbeaten);
  return unbeaten ? 1 : 0;
}
