#include "app/offscreen_frame.hpp"

#include <cmath>

#include "engine/core/world.hpp"
#include "engine/gfx/offscreen_context.hpp"
#include "engine/gfx/screenshot.hpp"
#include "engine/render/renderer.hpp"

namespace vandrel::app {

std::optional<std::string> writeOffscreenScreenshot(engine::World& world, const std::string& path) {
  const glm::vec2 screen = world.input().screenSize();
  const engine::gfx::FrameSize size{static_cast<int>(std::lround(screen.x)),
                                    static_cast<int>(std::lround(screen.y))};
  auto context = engine::gfx::OffscreenContext::create(size);
  if (auto* error = std::get_if<std::string>(&context)) return "--screenshot: " + *error;
  auto& gl = *std::get<std::unique_ptr<engine::gfx::OffscreenContext>>(context);
  // Declared after the context, so its GL objects go first.
  auto renderer = engine::render::Renderer::create();
  if (auto* error = std::get_if<std::string>(&renderer)) return "--screenshot: " + *error;
  std::get<std::unique_ptr<engine::render::Renderer>>(renderer)->render(world, gl);
  std::string error;
  if (!engine::gfx::saveScreenshot(gl, path, error)) return "--screenshot: " + error;
  return std::nullopt;
}

}  // namespace vandrel::app
