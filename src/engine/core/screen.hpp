#pragma once
// What the game asks of the output surface, and the safe area the platform reports. The surface's
// size itself is Input::screenSize(), set by the window or the headless runner.

#include <optional>

#include <glm/glm.hpp>

namespace vandrel::engine {

struct Screen {
  // Pixels (x, y, width, height), origin bottom-left as phone platforms report it; nothing when
  // the whole screen is safe, as on desktop.
  std::optional<glm::vec4> safeArea;

  glm::ivec2 requestedResolution{0, 0};  // 0: none asked for; the window applies a request
  bool requestedFullScreen = false;

  void setResolution(int width, int height, bool fullScreen) {
    requestedResolution = {width, height};
    requestedFullScreen = fullScreen;
  }
};

}  // namespace vandrel::engine
