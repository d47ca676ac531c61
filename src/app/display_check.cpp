#include "app/display_check.hpp"

#include <cstdlib>

namespace vandrel::app {

namespace {

std::string environmentText(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool showsNothing(std::string_view driver) {
  return driver == "offscreen" || driver == "dummy";
}

}  // namespace

DisplayEnvironment DisplayEnvironment::fromProcess() {
  return {environmentText("SDL_VIDEODRIVER"), environmentText("DISPLAY"), environmentText("WAYLAND_DISPLAY")};
}

Result<void> checkDisplayEnvironment(const DisplayEnvironment& env) {
  if (env.videoDriver.empty() && env.x11Display.empty() && env.waylandDisplay.empty())
    return fail("no display (DISPLAY and WAYLAND_DISPLAY are not set)");
  return ok();
}

Result<void> checkChosenDriver(std::string_view driver, const DisplayEnvironment& env) {
  if (showsNothing(driver) && env.videoDriver != driver)
    return fail("no usable video driver (SDL found only its " + std::string(driver) + " driver)");
  return ok();
}

std::string windowFailureLine(std::string_view reason) {
  return "vandrel: cannot open a window: " + std::string(reason) + "; --headless runs without a display";
}

}  // namespace vandrel::app
