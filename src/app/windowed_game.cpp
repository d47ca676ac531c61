#include "app/windowed_game.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/cold_start.hpp"
#include "app/display_check.hpp"
#include "app/frame_stats.hpp"
#include "app/report.hpp"
#include "app/script_driver.hpp"
#include "app/sdl_input.hpp"
#include "base/log.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/sdl_audio_output.hpp"
#include "engine/audio/sdl_microphone.hpp"
#include "engine/gfx/screenshot.hpp"
#include "engine/gfx/window_context.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/text_input.hpp"
#include "engine/ui/ui_system.hpp"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace vandrel::app {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// SDL's video, held for the whole run: the display is asked for its size before the window opens,
// and the window then finds video running (SDL counts the references) instead of starting it again,
// which costs a connection to the display and its input method once more.
struct SdlVideo {
  SdlVideo() : running(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}
  ~SdlVideo() {
    if (running) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
  bool running;
};

// A portrait window as tall as the desktop comfortably allows, in the phone's 9:16 shape.
engine::gfx::FrameSize windowSizeFor(double aspect) {
  int usableHeight = 1280;
  SDL_Rect bounds{};
  if (SDL_GetDisplayUsableBounds(0, &bounds) == 0 && bounds.h > 0) usableHeight = bounds.h;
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
      base::logInfo("app", "full screen asked for; a desktop keeps the game in its window");
    }
  }
};

}  // namespace

int WindowedGame::run() {
  auto parsed = parseScript(options_.commands);
  if (!parsed.ok()) {
    std::fprintf(stderr, "vandrel: %s\n", parsed.error().c_str());
    return 2;
  }
  // With a script, --seconds or the bot the window closes by itself once they are done.
  const bool unattended = !options_.commands.empty() || options_.seconds > 0.0 || options_.autoplay;

  // Said before anything is opened, so a machine without a display learns it at once.
  const auto display = DisplayEnvironment::fromProcess();
  if (auto shown = checkDisplayEnvironment(display); !shown.ok()) {
    std::fprintf(stderr, "%s\n", windowFailureLine(shown.error()).c_str());
    return 1;
  }
  // Declared before the session and the window, so that it outlives them.
  SdlVideo video;
  if (!video.running) {
    std::fprintf(stderr, "%s\n",
                 windowFailureLine(std::string("no usable video driver (") + SDL_GetError() + ")").c_str());
    return 1;
  }
  if (auto driver = checkChosenDriver(SDL_GetCurrentVideoDriver(), display); !driver.ok()) {
    std::fprintf(stderr, "%s\n", windowFailureLine(driver.error()).c_str());
    return 1;
  }

  LogCapture log;
  auto opened = GameSession::open(options_, buildList_);
  if (!opened.ok()) {
    std::fprintf(stderr, "vandrel: %s\n", opened.error().c_str());
    return 2;
  }
  auto session = std::move(opened).value();
  engine::World& world = session->world();
  auto& audio = world.subsystem<engine::AudioSystem>();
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
  if (!made.ok()) {
    std::fprintf(stderr, "%s\n", windowFailureLine(made.error()).c_str());
    return 1;
  }
  auto window = std::move(made).value();
  auto createdRenderer = engine::render::Renderer::create(session->dataDir() / "gl-programs");
  if (!createdRenderer.ok()) {
    std::fprintf(stderr, "vandrel: %s\n", createdRenderer.error().c_str());
    return 1;
  }
  auto renderer = std::move(createdRenderer).value();
  SDL_StopTextInput();  // SDL starts with text input on; it follows the focused entry from here

  Loop loop(world, *window);
  world.input().setScreenSize(loop.logicalSize());
  session->start();

  ScriptDriver driver(world, {std::move(parsed).value(), options_.autoplay, options_.seconds, unattended},
                      RunTime::RealSeconds, session->scriptedClock());
  FrameStats frameTimes;  // the work of a frame: events, the game's frame and drawing
  FrameStats intervals;   // from frame to frame, waits included
  const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  while (!loop.input.quitRequested()) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) loop.input.handle(event, loop.windowSize(), loop.logicalSize());
    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt = static_cast<double>(now - last) / ticksPerSecond;
    last = now;
    if (driver.frames() > 0) intervals.add(dt);
    const Uint64 workStart = now;

    world.input().setScreenSize(loop.logicalSize());
    if (!driver.beforeFrame(dt)) break;
    session->frame(dt);
    driver.afterFrame();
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
    window->present();
    if (options_.timeFirstFrame) {
      if (auto seconds = secondsSinceProcessStart())
        std::printf("first frame presented %.3f s after exec\n", *seconds);
      break;
    }
    // Sound starts after the first picture: opening the device can take a tenth of a second
    // while the sound server is looked for. Until then the mix goes nowhere, in time as ever.
    if (driver.frames() == 1)
      if (auto output = engine::SdlAudioOutput::open()) audio.setOutput(std::move(output));
    const double work = static_cast<double>(SDL_GetPerformanceCounter() - workStart) / ticksPerSecond;
    frameTimes.add(work);
    // Without vsync (Xvfb, some drivers) the loop would spin: hold it near 60 frames a second.
    if (work < kFrameSeconds - 0.001) SDL_Delay(static_cast<Uint32>((kFrameSeconds - work) * 1000.0));
  }
  driver.finish();
  int status = driver.status();

  // The back buffer is undefined once presented: the last frame is drawn again for the picture.
  if (!options_.screenshotPath.empty()) {
    renderer->render(world, *window);
    if (auto saved = engine::gfx::saveScreenshot(*window, options_.screenshotPath); !saved.ok()) {
      std::fprintf(stderr, "vandrel: --screenshot: %s\n", saved.error().c_str());
      status = status ? status : 1;
    }
  }
  if (!options_.reportPath.empty()) {
    if (auto report =
            writeReport(options_.reportPath, {world, log.lines(), driver.frames(), driver.seconds()});
        !report.ok()) {
      std::fprintf(stderr, "vandrel: %s\n", report.error().c_str());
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
