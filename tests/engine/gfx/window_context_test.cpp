#include "engine/gfx/window_context.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/gfx/gl.hpp"

namespace vandrel::engine::gfx {
namespace {

bool hasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

// Runs this one test again in a child of xvfb-run and gives its exit status (-1 when it did not
// run) and output. xvfb-run -a looks for a free display from a starting number; each process
// starts from its own, so tests starting together do not race for one.
int runUnderXvfb(const std::string& test, std::string& output) {
  const std::string command = "xvfb-run -a -n " + std::to_string(100 + ::getpid() % 800) + " " +
                              std::filesystem::read_symlink("/proc/self/exe").string() +
                              " --gtest_filter=" + test + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  const int raw = ::pclose(pipe);
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Needs a display: without one (CI) the test runs itself again under Xvfb.
TEST(WindowGl, OpensACoreContextAndReadsTheFrameBeforePresenting) {
  if (!hasDisplay()) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no display and no xvfb-run";
    std::string output;
    EXPECT_EQ(runUnderXvfb("WindowGl.OpensACoreContextAndReadsTheFrameBeforePresenting", output), 0)
        << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    return;
  }
  auto made =
      WindowContext::create({.title = "window test", .size = {64, 48}, .hidden = true, .vsync = false});
  ASSERT_TRUE(made.ok()) << "no GL window on this display: " << made.error();
  auto& window = *made.value();
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  EXPECT_GE(major * 10 + minor, 33) << window.description();

  window.bindFrameTarget();
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  const Image frame = window.readFrame();
  ASSERT_FALSE(frame.empty());
  EXPECT_EQ(frame.at(frame.width() / 2, frame.height() / 2), (Rgba8{0, 255, 0, 255}));
  window.present();
}

}  // namespace
}  // namespace vandrel::engine::gfx
