// Per-frame cost of the media work: mixing sounds, moving particles, posing animated figures.
// Budget: each well under a millisecond per 60 Hz frame on one core.

#include <benchmark/benchmark.h>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/sound_source.hpp"
#include "engine/core/world.hpp"
#include "engine/scene3d/particle_emitter.hpp"
#include "game/play/figures/rig.hpp"
#include "game/sounds/game_clips.hpp"

using namespace vandrel;

// Three separate benchmarks, each with its own world filled before the timed loop. The sound and
// figure cases time a whole world tick, so the engine's other per-frame work is in their figures,
// while the particle case calls the emitter directly.
static void BM_MixSixteenLoopingSources(benchmark::State& state) {
  engine::World world;
  auto& audio = world.subsystem<engine::AudioSystem>();
  game::addGameClips(audio.clips());
  for (int i = 0; i < 16; ++i) {
    auto& s = world.create("speaker").add<engine::SoundSource>(audio.clips().get("crowd"),
                                                               engine::SoundSettings{.loop = true});
    s.play();
  }
  for (auto _ : state) world.tick(1.0 / 60);
  // 735 * 60 gives 44,100 output frames a second.
  state.SetLabel("one 60 Hz frame, 735 output frames");
}
BENCHMARK(BM_MixSixteenLoopingSources);

static void BM_FiveHundredParticles(benchmark::State& state) {
  engine::World world;
  // The burst equals the maximum, and a lifetime of 100 s lasts 6,000 steps of 1/60 s.
  auto& e = world.create("fx").add<engine::ParticleEmitter>(engine::ParticleSettings{
      .loop = true, .burstCount = 500, .lifetime = 100.0f, .gravity = 1.0f, .maxParticles = 500});
  for (auto _ : state) e.advance(1.0 / 60);
  benchmark::DoNotOptimize(e.particles().data());
}
BENCHMARK(BM_FiveHundredParticles);

static void BM_TwentyAnimatedFigures(benchmark::State& state) {
  engine::World world;
  for (int i = 0; i < 20; ++i) {
    auto& root = world.create("figure");
    // Odd numbers become keepers and even ones spiders, ten of each. The walking flag has to match
    // the figure, and the Animator is looked up on the first child, not on the root.
    game::play::buildFigure(root, i % 2 ? game::play::Figure::Keeper : game::play::Figure::Spider);
    if (auto* a = root.child(0)->get<engine::Animator>()) a->setBool(i % 2 ? "Run" : "isWalking", true);
  }
  for (auto _ : state) world.tick(1.0 / 60);
}
BENCHMARK(BM_TwentyAnimatedFigures);
