#pragma once
// The headless runner's "--screenshot": the world's current frame drawn by the real renderer into
// an offscreen context (EGL surfaceless), at the world's screen size, and written as PNG.

#include <optional>
#include <string>

namespace vandrel::engine {
class World;
}

namespace vandrel::app {

// Nothing on success; otherwise why no picture was written.
std::optional<std::string> writeOffscreenScreenshot(engine::World& world, const std::string& path);

}  // namespace vandrel::app
