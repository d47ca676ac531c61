// Cost of drawing one 720 x 1280 frame of a season's start (some 55 meshes, a HUD with Persian
// text) offscreen on the CPU rasteriser, with and without the menu's blur and grading, and of
// reading a frame back for a screenshot. Budget: a frame well under 16 ms on this machine's
// llvmpipe, so the window holds 60 frames a second.

#include <benchmark/benchmark.h>

#include "../tests/engine/render/pitch_scene.hpp"
#include "base/log.hpp"
#include "engine/gfx/gl.hpp"
#include "engine/gfx/offscreen_context.hpp"
#include "engine/render/renderer.hpp"

using namespace vandrel;

namespace {

struct Setup {
  std::unique_ptr<engine::gfx::OffscreenContext> context;
  std::unique_ptr<engine::render::Renderer> renderer;
  bool ok(benchmark::State& state) {
    platform::Log::setStderrEnabled(false);
    auto made = engine::gfx::OffscreenContext::create({720, 1280});
    if (!made.ok()) {
      state.SkipWithError(made.error().c_str());
      return false;
    }
    context = std::move(made).value();
    auto r = engine::render::Renderer::create();
    if (!r.ok()) {
      state.SkipWithError(r.error().c_str());
      return false;
    }
    renderer = std::move(r).value();
    return true;
  }
  ~Setup() { renderer.reset(); }
};

void drawFrames(benchmark::State& state, bool menuEffects) {
  Setup setup;
  if (!setup.ok(state)) return;
  engine::World world;
  world.input().setScreenSize({720, 1280});
  test::PitchScene scene = test::buildPitchScene(world);
  if (menuEffects) {
    scene.camera->add<engine::BlurEffect>().setBlurSize(3.0f);
    scene.camera->add<engine::ColourCorrectionEffect>().setSaturation(0.35f);
  }
  world.tick(1.0 / 60);
  setup.renderer->render(world, *setup.context);  // warms the shader cache and the glyph atlas
  glFinish();
  for (auto _ : state) {
    setup.renderer->render(world, *setup.context);
    glFinish();  // the frame's cost, not just queuing it
  }
  state.SetLabel(std::to_string(setup.renderer->lastFrame().meshes) + " meshes");
}

}  // namespace

static void BM_SeasonStartFrame(benchmark::State& state) {
  drawFrames(state, false);
}
BENCHMARK(BM_SeasonStartFrame)->Unit(benchmark::kMillisecond);

static void BM_SeasonStartFrameBehindMenu(benchmark::State& state) {
  drawFrames(state, true);
}
BENCHMARK(BM_SeasonStartFrameBehindMenu)->Unit(benchmark::kMillisecond);

static void BM_ReadFrameBack(benchmark::State& state) {
  Setup setup;
  if (!setup.ok(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(setup.context->readFrame());
}
BENCHMARK(BM_ReadFrameBack)->Unit(benchmark::kMillisecond);
