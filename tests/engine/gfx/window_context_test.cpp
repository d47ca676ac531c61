/*
 * Opens a hidden window, checks its GL version, and clears and reads one frame before presenting
 * it.
 */
#include "engine/gfx/window_context.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/gfx/gl.hpp"

namespace vandrel::engine::gfx {
namespace {

// Runs where there is a display (a desktop, or Xvfb in CI); skipped elsewhere.
TEST(WindowGl, OpensACoreContextAndReadsTheFrameBeforePresenting) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    GTEST_SKIP() << "no display (run under Xvfb)";
  auto made =
      WindowContext::create({.title = "window test", .size = {64, 48}, .hidden = true, .vsync = false});
  if (!made.ok()) GTEST_SKIP() << "no GL window here (" << made.error() << ")";
  auto& window = *made.value();
  // Stay zero if the query fails, which then fails the version check.
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  // Version 3.3 becomes 33 and 4.6 becomes 46.
  EXPECT_GE(major * 10 + minor, 33) << window.description();

  window.bindFrameTarget();
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Read before present(), because a swap leaves the back buffer's contents undefined.
  const Image frame = window.readFrame();
  ASSERT_FALSE(frame.empty());
  // The centre comes from the frame itself, which need not have the requested 64 by 48 pixels.
  EXPECT_EQ(frame.at(frame.width() / 2, frame.height() / 2), (Rgba8{0, 255, 0, 255}));
  window.present();
}

}  // namespace
}  // namespace vandrel::engine::gfx
