// Cost of drawing one 720 x 1280 frame of a season's start (some 55 meshes, a HUD with Persian
// text) offscreen on the CPU rasteriser: as it stands, behind the menu's blur and grading, under a
// map's own lights (the stadium spot and the goal's lamp) and under sixteen lights (four floodlight
// spots and twelve lamps, the most the renderer draws with); and of reading a frame back for a
// screenshot. Budget: a frame well under 16 ms on this machine's llvmpipe, so the window holds 60
// frames a second.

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
    base::Log::setStderrEnabled(false);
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

void addSixteenLights(engine::World& world) {
  for (int i = 0; i < 4; ++i) {
    engine::Object& flood = world.create("Floodlight");
    const float x = i % 2 == 0 ? -20.0f : 20.0f, z = i < 2 ? 0.0f : 40.0f;
    flood.transform().setLocalPosition({x, 18.0f, z});
    flood.transform().lookAt({x * 0.3f, 0.0f, z + 5.0f});
    flood.add<engine::Light>(
        engine::LightSettings{engine::LightType::Spot, {1, 0.95f, 0.85f}, 0.8f, 45.0f, 50.0f});
  }
  for (int i = 0; i < 12; ++i) {
    engine::Object& lamp = world.create("Lamp");
    lamp.transform().setLocalPosition(
        {i % 2 == 0 ? -7.0f : 7.0f, 3.0f, 6.0f + 8.0f * static_cast<float>(i / 2)});
    lamp.add<engine::Light>(engine::LightSettings{engine::LightType::Point, {1, 0.8f, 0.5f}, 0.8f, 8.0f});
  }
}

// What a season's map shows: the stadium spot over the ball's spot and the goal's lamp.
void addSeasonLights(engine::World& world) {
  engine::Object& spot = world.create("StadiumSpot");
  spot.transform().setLocalPosition({0, 15.5f, -1});
  spot.transform().lookAt({0, 0, 8});
  spot.add<engine::Light>(
      engine::LightSettings{engine::LightType::Spot, {1, 0.98f, 0.92f}, 0.9f, 60.0f, 40.0f});
  engine::Object& lamp = world.create("GoalLight");
  lamp.transform().setLocalPosition({0, 8, 50});
  lamp.add<engine::Light>(engine::LightSettings{engine::LightType::Point, {1, 0.98f, 0.92f}, 1.0f, 20.0f});
}

enum class Lights { None, Season, Sixteen };

void drawFrames(benchmark::State& state, bool menuEffects, Lights lights = Lights::None) {
  Setup setup;
  if (!setup.ok(state)) return;
  engine::World world;
  world.input().setScreenSize({720, 1280});
  test::PitchScene scene = test::buildPitchScene(world);
  if (lights == Lights::Season) addSeasonLights(world);
  if (lights == Lights::Sixteen) addSixteenLights(world);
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
  state.SetLabel(std::to_string(setup.renderer->lastFrame().meshes) + " meshes, " +
                 std::to_string(setup.renderer->lastFrame().lights) + " lights");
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

static void BM_SeasonStartFrameUnderItsLights(benchmark::State& state) {
  drawFrames(state, false, Lights::Season);
}
BENCHMARK(BM_SeasonStartFrameUnderItsLights)->Unit(benchmark::kMillisecond);

static void BM_SeasonStartFrameUnderSixteenLights(benchmark::State& state) {
  drawFrames(state, false, Lights::Sixteen);
}
BENCHMARK(BM_SeasonStartFrameUnderSixteenLights)->Unit(benchmark::kMillisecond);

static void BM_ReadFrameBack(benchmark::State& state) {
  Setup setup;
  if (!setup.ok(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(setup.context->readFrame());
}
BENCHMARK(BM_ReadFrameBack)->Unit(benchmark::kMillisecond);
