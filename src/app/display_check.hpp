#pragma once
// Why the window cannot open, said in one line before the game starts: no display, no usable
// video driver or no OpenGL 3.3 context. SDL would otherwise fall back to its offscreen driver,
// which shows nothing and keeps running, so that driver is taken only when SDL_VIDEODRIVER names it.

#include <string>
#include <string_view>

#include "base/result.hpp"

namespace vandrel::app {

struct DisplayEnvironment {
  std::string videoDriver;     // SDL_VIDEODRIVER; empty: SDL picks
  std::string x11Display;      // DISPLAY
  std::string waylandDisplay;  // WAYLAND_DISPLAY
  static DisplayEnvironment fromProcess();
};

// Fails when nothing could show a window, before SDL is asked.
Result<void> checkDisplayEnvironment(const DisplayEnvironment& env);

// Fails when SDL started on a driver that shows nothing and was not asked for.
Result<void> checkChosenDriver(std::string_view driver, const DisplayEnvironment& env);

// "vandrel: cannot open a window: <reason>; --headless runs without a display"
std::string windowFailureLine(std::string_view reason);

}  // namespace vandrel::app
