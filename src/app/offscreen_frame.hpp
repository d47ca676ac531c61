#pragma once
// The headless runner's "--screenshot": the world's current frame drawn by the real renderer into
// an offscreen context (EGL surfaceless), at the world's screen size, and written as PNG.

#include <string>

#include "base/result.hpp"

namespace vandrel::engine {
class World;
}

namespace vandrel::app {

// Fails saying why no picture was written.
Result<void> writeOffscreenScreenshot(engine::World& world, const std::string& path);

}  // namespace vandrel::app
