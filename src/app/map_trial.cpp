#include "app/map_trial.hpp"

#include <cstdio>
#include <string>

#include "app/autoplay.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/play/foot_ball_handler.hpp"
#include "game/state/integrity.hpp"
#include "game/state/prefs.hpp"
#include "platform/services.hpp"
#include "scenes/build_list.hpp"

namespace vandrel::app {

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kMaxSeconds = 240.0;

// One play of a map from its start, at the frontier, until the goal or kTrialMaxAttempts failures.
}  // namespace

MapTrial playMapWithBot(int season, int map, std::uint64_t seed) {
  platform::Services services = platform::Services::fakes();
  engine::World world(engine::WorldOptions{&services, seed});
  scenes::registerBuildList(world.scenes());
  game::Prefs prefs(*services.prefs);
  int offset = static_cast<int>(services.settings->integer("integrity.offset"));
  prefs.set(game::keys::MaxSeason, scenes::kSeasonCount);
  prefs.set(game::keys::Season, season);
  prefs.set(game::keys::LoadLevelNumber, map);
  prefs.set(game::keys::Tutorial, 1);
  prefs.set(game::keys::FirstStart, 1);  // past the first scene of the run: no greeting menu
  game::writeBalls(prefs.store(), 1000, offset);
  game::writeBestLevel(prefs.store(), (season - 1) * 10 + map, offset);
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
  MapTrial out;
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
    if (out.attempts > kTrialMaxAttempts) break;
  }
  if (quiet) std::fclose(quiet);
  return out;
}

}  // namespace vandrel::app
