#include "app/windowed_game.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "app/frame_stats.hpp"
#include "app/report.hpp"
#include "app/script_player.hpp"
#include "app/sdl_input.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/sdl_audio_output.hpp"
#include "engine/audio/sdl_microphone.hpp"
#include "engine/gfx/screenshot.hpp"
#include "engine/gfx/window_context.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/text_input.hpp"
#include "engine/ui/ui_system.hpp"
#include "platform/log.hpp"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace vandrel::app {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// A portrait window as tall as the desktop comfortably allows, in the phone's 9:16 shape.
engine::gfx::FrameSize windowSizeFor(double aspect) {
  int usableHeight = 1280;
  SDL_Rect bounds{};
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    if (SDL_GetDisplayUsableBounds(0, &bounds) == 0 && bounds.h > 0) usableHeight = bounds.h;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  const int height = std::min(1280, static_cast<int>(usableHeight * 0.9));
  return {std::max(1, static_cast<int>(std::lround(height * aspect))), std::max(1, height)};
}

// Everything the loop keeps from frame to frame.
struct Loop {
  Loop(engine::World& w, engine::gfx::WindowContext& c) : world(w), window(c), input(w) {}
  engine::World& world;
  engine::gfx::WindowContext& window;
  SdlInput input;
  bool textInputOn = false;
  glm::ivec2 appliedRequest{0, 0};
  bool toldFullScreen = false;

  glm::vec2 logicalSize() const {
    const auto frame = window.frameSize();
    if (frame.width <= 0 || frame.height <= 0) return {WindowedGame::kLogicalWidth, 1280.0f};
    return {static_cast<float>(WindowedGame::kLogicalWidth),
            std::round(WindowedGame::kLogicalWidth * static_cast<float>(frame.height) /
                       static_cast<float>(frame.width))};
  }
  // In SDL's window coordinates, which pointer events come in.
  glm::vec2 windowSize() const {
    int w = 1, h = 1;
    SDL_GetWindowSize(window.window(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
  }

  // The on-screen keyboard (and SDL's text events) only while an entry has the focus.
  void followTextFocus() {
    const bool wanted = world.subsystem<engine::ui::UiSystem>().focusedInput() != nullptr;
    if (wanted == textInputOn) return;
    textInputOn = wanted;
    wanted ? SDL_StartTextInput() : SDL_StopTextInput();
  }

  // The game asks for 720 by the height its camera's aspect gives; on a desktop the window takes
  // that shape and stays a window.
  void applyResolutionRequest() {
    const engine::Screen& screen = world.screen();
    if (screen.requestedResolution.x <= 0 || screen.requestedResolution.y <= 0 ||
        screen.requestedResolution == appliedRequest)
      return;
    appliedRequest = screen.requestedResolution;
    const double aspect = static_cast<double>(appliedRequest.x) / appliedRequest.y;
    const auto current = window.frameSize();
    const double currentAspect =
        current.height > 0 ? static_cast<double>(current.width) / current.height : 0.0;
    if (std::fabs(aspect - currentAspect) > 0.01) {
      const auto size = windowSizeFor(aspect);
      SDL_SetWindowSize(window.window(), size.width, size.height);
    }
    if (screen.requestedFullScreen && !toldFullScreen) {
      toldFullScreen = true;
      platform::logInfo("app", "full screen asked for; a desktop keeps the game in its window");
    }
  }
};

}  // namespace

int WindowedGame::run() {
  auto parsed = parseScript(options_.commands);
  if (auto* error = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "vandrel: %s\n", error->c_str());
    return 2;
  }
  ScriptPlayer script(std::get<std::vector<ScriptCommand>>(std::move(parsed)));
  const bool unattended = !options_.commands.empty() || options_.seconds > 0.0;

  std::vector<std::string> logLines;
  int sink = platform::Log::addSink(
      [&logLines](platform::LogLevel level, std::string_view area, std::string_view msg) {
        logLines.push_back(platform::formatLogLine(level, area, msg));
      });
  struct SinkGuard {
    int id;
    ~SinkGuard() { platform::Log::removeSink(id); }
  } sinkGuard{sink};

  auto opened = GameSession::open(options_, buildList_);
  if (auto* error = std::get_if<std::string>(&opened)) {
    std::fprintf(stderr, "vandrel: %s\n", error->c_str());
    return 2;
  }
  auto session = std::get<std::unique_ptr<GameSession>>(std::move(opened));
  engine::World& world = session->world();
  auto& audio = world.subsystem<engine::AudioSystem>();
  if (auto output = engine::SdlAudioOutput::open()) audio.setOutput(std::move(output));
  if (options_.micWavPath.empty()) audio.setMicrophone(std::make_unique<engine::SdlMicrophone>());

  engine::gfx::WindowSettings settings;
  settings.size = windowSizeFor(9.0 / 16.0);
  auto made = [&] {
#if defined(__SANITIZE_ADDRESS__)
    // The GL driver keeps a once-only allocation that it frees in no way a leak check sees.
    __lsan::ScopedDisabler driverAllocations;
#endif
    return engine::gfx::WindowContext::create(settings);
  }();
  if (auto* error = std::get_if<std::string>(&made)) {
    std::fprintf(stderr, "vandrel: %s (use --headless where there is no display)\n", error->c_str());
    return 1;
  }
  auto window = std::get<std::unique_ptr<engine::gfx::WindowContext>>(std::move(made));
  auto createdRenderer = engine::render::Renderer::create();
  if (auto* error = std::get_if<std::string>(&createdRenderer)) {
    std::fprintf(stderr, "vandrel: %s\n", error->c_str());
    return 1;
  }
  auto renderer = std::get<std::unique_ptr<engine::render::Renderer>>(std::move(createdRenderer));
  SDL_StopTextInput();  // SDL starts with text input on; it follows the focused entry from here

  Loop loop(world, *window);
  world.input().setScreenSize(loop.logicalSize());
  session->start();

  FrameStats frameTimes;  // the work of a frame: events, the game's frame and drawing
  FrameStats intervals;   // from frame to frame, waits included
  const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  double elapsed = 0.0;
  int status = 0;
  while (!loop.input.quitRequested() && !world.quitRequested()) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) loop.input.handle(event, loop.windowSize(), loop.logicalSize());
    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt = static_cast<double>(now - last) / ticksPerSecond;
    last = now;
    if (elapsed > 0.0) intervals.add(dt);
    elapsed += dt;
    const Uint64 workStart = now;

    world.input().setScreenSize(loop.logicalSize());
    script.beforeFrame(world, dt);
    session->frame(dt);
    script.afterFrame(world);
    loop.followTextFocus();
    loop.applyResolutionRequest();
    if (frameTimes.count() == 0) {
#if defined(__SANITIZE_ADDRESS__)
      // The driver's first draws keep allocations of its own that it never frees either.
      __lsan::ScopedDisabler driverAllocations;
#endif
      renderer->render(world, *window);
    } else {
      renderer->render(world, *window);
    }

    if (script.state() == ScriptPlayer::State::Failed) {
      std::fprintf(stderr, "vandrel: script command \"%s\" failed (see the log)\n",
                   script.failedCommand().c_str());
      status = 1;
      break;
    }
    if (unattended && script.state() == ScriptPlayer::State::Done && elapsed >= options_.seconds) break;
    window->present();
    const double work = static_cast<double>(SDL_GetPerformanceCounter() - workStart) / ticksPerSecond;
    frameTimes.add(work);
    // Without vsync (Xvfb, some drivers) the loop would spin: hold it near 60 frames a second.
    if (work < kFrameSeconds - 0.001) SDL_Delay(static_cast<Uint32>((kFrameSeconds - work) * 1000.0));
  }

  // The last frame is still in the back buffer: it has not been presented.
  if (!options_.screenshotPath.empty()) {
    std::string error;
    if (loop.input.quitRequested()) renderer->render(world, *window);
    if (!engine::gfx::saveScreenshot(*window, options_.screenshotPath, error)) {
      std::fprintf(stderr, "vandrel: --screenshot: %s\n", error.c_str());
      status = status ? status : 1;
    }
  }
  if (!options_.reportPath.empty()) {
    auto report = buildReport({world, logLines, static_cast<long long>(world.time().frameCount), elapsed});
    std::ofstream out(options_.reportPath);
    out << report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    if (!out) {
      std::fprintf(stderr, "vandrel: cannot write the report to %s\n", options_.reportPath.c_str());
      status = status ? status : 2;
    }
  }
  if (options_.stats) {
    std::printf("%s\n", statsLine("window frame work", frameTimes).c_str());
    std::printf("%s\n", statsLine("window frame interval", intervals).c_str());
  }
  renderer.reset();  // its GL objects go while the window's context is still there
  return status;
}

}  // namespace vandrel::app
