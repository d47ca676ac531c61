// Cost of one frame of a scene of 500 objects with 3 update-only components each.

#include <benchmark/benchmark.h>

#include "engine/core/world.hpp"

namespace {

// Three components that each make one small addition per frame, so little of the time measured is
// work inside onUpdate; the rest is the engine reaching 1,500 of them. The objects are created and
// ticked once untimed, then the timed loop repeats the same tick.
struct Spinner : vandrel::engine::Component {
  float angle = 0.0f;
  // 90 units a second: a deltaTime of 1/60 adds 1.5.
  void onUpdate() override { angle += 90.0f * static_cast<float>(world().time().deltaTime); }
};

struct Bobber : vandrel::engine::Component {
  float phase = 0.0f;
  void onUpdate() override { phase += static_cast<float>(world().time().deltaTime); }
};

struct Counter : vandrel::engine::Component {
  long frames = 0;
  void onUpdate() override { ++frames; }
};

void BM_FrameOf500ObjectsWith3Components(benchmark::State& state) {
  vandrel::engine::World world;
  for (int i = 0; i < 500; ++i) {
    auto& o = world.create("object" + std::to_string(i));
    o.add<Spinner>();
    o.add<Bobber>();
    o.add<Counter>();
  }
  world.tick(1.0 / 60.0);  // first frames
  for (auto _ : state) world.tick(1.0 / 60.0);
  state.counters["components"] = static_cast<double>(world.liveComponentCount());
}
BENCHMARK(BM_FrameOf500ObjectsWith3Components)->Unit(benchmark::kMicrosecond);

}  // namespace
