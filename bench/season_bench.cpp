// Cost of one simulated frame of a season scene with its ten maps built (the current and the next
// map shown, as in play, and all ten shown as the worst case), and the speed of a scripted map:
// simulated seconds per wall-clock second while a steady tapper dribbles through map 0 of season 1.

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "engine/core/world.hpp"
#include "game/play/foot_ball_handler.hpp"
#include "game/play/level_data.hpp"
#include "game/state/integrity.hpp"
#include "game/state/prefs.hpp"
#include "platform/services.hpp"
#include "scenes/build_list.hpp"
#include "scenes/season_scene.hpp"

using namespace vandrel;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFramesBetweenTaps = 27;  // a tap every 0.45 s

struct SeasonRun {
  // With `pro`, the scene is built from that pro map's file, after the game's own scenes.
  explicit SeasonRun(int season, int map, int pro = 0) : services(platform::Services::fakes()) {
    world = std::make_unique<engine::World>(engine::WorldOptions{&services, 3});
    scenes::registerBuildList(world->scenes());
    if (pro) {
      auto data = game::loadSeason(game::proMapFile(pro));
      if (!data.ok()) throw std::runtime_error(data.error());
      season = world->scenes().add("ProBench",
                                   [d = data.value()](engine::World& w) { scenes::buildSeasonScene(w, d); });
    }
    auto& prefs = *services.prefs;
    game::Prefs typed(prefs);
    typed.set(game::keys::MaxSeason, scenes::kSeasonCount);
    typed.set(game::keys::Season, season);
    typed.set(game::keys::LoadLevelNumber, map);
    typed.set(game::keys::Tutorial, 1);
    game::writeBalls(prefs, 1000, static_cast<int>(services.settings->integer("integrity.offset")));
    game::writeBestLevel(prefs, (season - 1) * 10 + map,
                         static_cast<int>(services.settings->integer("integrity.offset")));
    world->loadSceneNow(season);
    for (int i = 0; i < 40; ++i) world->tick(kFrame);
  }
  game::FootBallHandler* ball() {
    engine::Object* o = world->find("Soccer Ball");
    return o ? o->get<game::FootBallHandler>() : nullptr;
  }
  // One frame, with a tap every kFramesBetweenTaps frames.
  void frame() {
    if (++frames % kFramesBetweenTaps == 0)
      if (auto* b = ball()) b->ShootTap();
    world->tick(kFrame);
  }
  platform::Services services;
  std::unique_ptr<engine::World> world;
  long long frames = 0;
};

void BM_SeasonFrame(benchmark::State& state) {
  SeasonRun run(4, 3);
  if (state.range(0))
    for (auto& map : run.ball()->Maps) map.get()->setActive(true);
  for (auto _ : state) run.frame();
  state.SetLabel(state.range(0) ? "all ten maps shown" : "current and next map shown");
}
BENCHMARK(BM_SeasonFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The densest map of the shipped seasons (season 8, map 7: eleven pieces: a glass row, four moving
// blocks, a wall and the keeper, with its stands and crowd), from its own start.
void BM_DensestMapFrame(benchmark::State& state) {
  SeasonRun run(8, 7);
  if (state.range(0))
    for (auto& map : run.ball()->Maps) map.get()->setActive(true);
  for (auto _ : state) run.frame();
  state.counters["components"] = static_cast<double>(run.world->liveComponentCount());
  state.counters["updating"] = static_cast<double>(run.world->updatingComponentCount());
  state.SetLabel(state.range(0) ? "all ten maps shown" : "current and next map shown");
}
BENCHMARK(BM_DensestMapFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The densest pro level (pro map 4, level 9: fourteen pieces: a glass row, another glass box, a
// chaser and a spider chaser, a blinking and a sliding block, a shooter, a rising block, a looping
// block and the keeper), the same way; it should cost no more than the densest season map above.
void BM_DensestProMapFrame(benchmark::State& state) {
  SeasonRun run(0, 9, 4);
  if (state.range(0))
    for (auto& map : run.ball()->Maps) map.get()->setActive(true);
  for (auto _ : state) run.frame();
  state.counters["components"] = static_cast<double>(run.world->liveComponentCount());
  state.counters["updating"] = static_cast<double>(run.world->updatingComponentCount());
  state.SetLabel(state.range(0) ? "all ten maps shown" : "current and next map shown");
}
BENCHMARK(BM_DensestProMapFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ScriptedMap(benchmark::State& state) {
  constexpr int kSimulatedSeconds = 30;
  for (auto _ : state) {
    state.PauseTiming();
    SeasonRun run(1, 0);
    state.ResumeTiming();
    for (int i = 0; i < kSimulatedSeconds * 60; ++i) run.frame();
  }
  state.counters["simulated_s_per_wall_s"] =
      benchmark::Counter(static_cast<double>(kSimulatedSeconds) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScriptedMap)->Unit(benchmark::kMillisecond);

}  // namespace
