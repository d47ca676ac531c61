// Cost of laying out a menu-sized canvas and routing one tap through it. Every pointer event
// lays the canvas out afresh, so this bounds the UI's share of a frame with a few touches.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_label.hpp"
#include "engine/ui/ui_system.hpp"

using namespace vandrel;
namespace ui = engine::ui;

namespace {

// panels x rows buttons, each with a background and a caption: 3 objects a button.
void buildMenu(engine::World& world, int panels, int rows) {
  engine::Object& root = world.create("UICanvas");
  root.add<ui::Canvas>();
  for (int p = 0; p < panels; ++p) {
    engine::Object& panel = root.addChild("Panel" + std::to_string(p));
    panel.add<ui::RectTransform>().stretch();
    panel.add<ui::Image>();
    for (int r = 0; r < rows; ++r) {
      engine::Object& b = panel.addChild("Btn" + std::to_string(r));
      b.add<ui::RectTransform>().place({0.5f, 1.0f}, {600, 100}, {0, -120.0f * float(r)});
      b.add<ui::Image>();
      b.add<ui::Button>();
      engine::Object& caption = b.addChild("Text");
      caption.add<ui::RectTransform>().stretch();
      caption.add<ui::TextLabel>().text = "بازی";
    }
  }
}

void BM_TapThroughMenu(benchmark::State& state) {
  engine::World world;
  buildMenu(world, static_cast<int>(state.range(0)), 10);
  auto& system = world.subsystem<ui::UiSystem>();
  for (auto _ : state) benchmark::DoNotOptimize(system.hitTest({360, 300}));
  state.counters["objects"] = static_cast<double>(system.drawList().size());
}
BENCHMARK(BM_TapThroughMenu)->Arg(1)->Arg(10)->Arg(30);

}  // namespace
