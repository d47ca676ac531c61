/*
 * Judges from three environment variables and the name of the driver SDL chose whether a window
 * could be seen, without calling SDL itself.
 */
#include "app/display_check.hpp"

#include <cstdlib>

namespace vandrel::app {

namespace {

std::string environmentText(const char* name) {
  const char* value = std::getenv(name);
  // getenv returns null for an unset variable, which must not reach std::string; unset and empty
  // look alike from here on.
  return value ? value : "";
}

bool showsNothing(std::string_view driver) {
  return driver == "offscreen" || driver == "dummy";
}

// SDL_VIDEODRIVER may list several drivers, separated by commas.
bool askedFor(std::string_view driver, std::string_view asked) {
  while (!asked.empty()) {
    auto comma = asked.find(',');
    // Entries must match whole, spaces included: "x11,dummy" compares x11, then dummy. On the last
    // entry comma is npos, so substr takes all that remains.
    if (asked.substr(0, comma) == driver) return true;
    if (comma == std::string_view::npos) break;
    asked.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace

DisplayEnvironment DisplayEnvironment::fromProcess() {
  return {environmentText("SDL_VIDEODRIVER"), environmentText("DISPLAY"), environmentText("WAYLAND_DISPLAY")};
}

Result<void> checkDisplayEnvironment(const DisplayEnvironment& env) {
  // One non-empty variable is enough: SDL_VIDEODRIVER=offscreen passes with no display set.
  if (env.videoDriver.empty() && env.x11Display.empty() && env.waylandDisplay.empty())
    return fail("no display (DISPLAY and WAYLAND_DISPLAY are not set)");
  return ok();
}

Result<void> checkChosenDriver(std::string_view driver, const DisplayEnvironment& env) {
  if (showsNothing(driver) && !askedFor(driver, env.videoDriver))
    return fail("no usable video driver (SDL found only its " + std::string(driver) + " driver)");
  return ok();
}

std::string windowFailureLine(std::string_view reason) {
  return "vandrel: cannot open a window: " + std::string(reason) + "; --headless runs without a display";
}

}  // namespace vandrel::app
