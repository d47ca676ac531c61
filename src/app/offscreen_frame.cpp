/*
 * Draws the world once into an offscreen GL context and saves the picture. Context, renderer and
 * file are tried in that order, and the first failure ends the call with the option's name in
 * front of the reason.
 */
#include "app/offscreen_frame.hpp"

#include <cmath>

#include "engine/core/world.hpp"
#include "engine/gfx/offscreen_context.hpp"
#include "engine/gfx/screenshot.hpp"
#include "engine/render/renderer.hpp"

namespace vandrel::app {

Result<void> writeOffscreenScreenshot(engine::World& world, const std::string& path) {
  const glm::vec2 screen = world.input().screenSize();
  // Rounded to the nearest pixel, not cut: a width held as 1079.9999 still gives 1080.
  const engine::gfx::FrameSize size{static_cast<int>(std::lround(screen.x)),
                                    static_cast<int>(std::lround(screen.y))};
  auto context = engine::gfx::OffscreenContext::create(size);
  if (!context.ok()) return fail("--screenshot: " + context.error());
  auto& gl = *context.value();
  // Declared after the context, so its GL objects go first.
  auto renderer = engine::render::Renderer::create();
  if (!renderer.ok()) return fail("--screenshot: " + renderer.error());
  renderer.value()->render(world, gl);
  if (auto saved = engine::gfx::saveScreenshot(gl, path); !saved.ok())
    return fail("--screenshot: " + saved.error());
  return ok();
}

}  // namespace vandrel::app
