// Pictures of the running game: the headless runner's offscreen screenshot of a season's scene,
// and the windowed game under a display (Xvfb when there is none) driven by a script.

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include "app/headless_runner.hpp"
#include "app/windowed_game.hpp"
#include "base/log.hpp"
#include "engine/gfx/png.hpp"
#include "engine/render/pitch_scene.hpp"
#include "scenes/coming_soon_scene.hpp"

namespace vandrel::app {
namespace {

namespace fs = std::filesystem;

fs::path scratch(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("vandrel-shots-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir / name;
}

// Where a copy of each picture goes to be looked at, when asked.
void keepCopy(const fs::path& picture) {
  const char* dir = std::getenv("VANDREL_SCREENSHOT_DIR");
  if (dir && *dir)
    fs::copy_file(picture, fs::path(dir) / picture.filename(), fs::copy_options::overwrite_existing);
}

std::size_t distinctColours(const engine::gfx::Image& image) {
  std::set<std::uint32_t> colours;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) {
      auto c = image.at(x, y);
      colours.insert(static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b);
    }
  return colours.size();
}

// Light text on the dark-green backdrop, inside a band of the picture's height.
double inkShare(const engine::gfx::Image& image, double fromY, double toY) {
  long ink = 0, all = 0;
  for (int y = static_cast<int>(fromY * image.height()); y < static_cast<int>(toY * image.height()); ++y)
    for (int x = 0; x < image.width(); ++x, ++all) {
      auto c = image.at(x, y);
      ink += (c.r > 180 && c.g > 180 && c.b > 180) ? 1 : 0;
    }
  return all ? static_cast<double>(ink) / static_cast<double>(all) : 0.0;
}

TEST(HeadlessScreenshot, SeasonOneSceneThroughTheRunner) {
  const fs::path picture = scratch("headless_season1.png");
  Options options;
  options.headless = true;
  options.dataDir = scratch("data").string();
  options.commands = {"wait 0.5"};
  options.screenshotPath = picture.string();
  base::Log::setStderrEnabled(false);
  const int status =
      HeadlessRunner(options, [](engine::SceneList& list) {
        list.add("1", [](engine::World& world) { scenes::buildComingSoonScene(world, "فصل ۱"); });
      }).run();
  base::Log::setStderrEnabled(true);
  if (status == 1 && !fs::exists(picture)) GTEST_SKIP() << "no offscreen GL here";
  ASSERT_EQ(status, 0);
  auto read = engine::gfx::readPng(picture.string());
  ASSERT_TRUE(read.ok()) << read.error();
  const auto& image = read.value();
  keepCopy(picture);
  EXPECT_EQ(image.width(), 720);
  EXPECT_EQ(image.height(), 1280);
  EXPECT_GT(distinctColours(image), 20u);
  // The title near 0.38 of the height from the top, the caption below it, the button's caption.
  EXPECT_GT(inkShare(image, 0.33, 0.43), 0.01);
  EXPECT_GT(inkShare(image, 0.45, 0.51), 0.005);
}

// xvfb-run -a looks for a free display from a starting number; two runs starting together at the
// same number can both take it, so each test process starts from its own.
std::string xvfbRun() {
  return "xvfb-run -a -n " + std::to_string(100 + ::getpid() % 800) + " ";
}

struct ShellRun {
  int status = -1;
  std::string output;
};

ShellRun runShell(const std::string& command) {
  ShellRun r;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, p)) r.output += buffer;
  const int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

// The window carries out the same script, bot and report as the headless runner.
TEST(WindowedGame, PlaysAScriptUnderADisplayAndWritesAScreenshot) {
  std::string prefix;
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    if (runShell("command -v xvfb-run").status != 0) GTEST_SKIP() << "no display and no xvfb-run";
    prefix = xvfbRun();
  }
  const fs::path picture = scratch("window.png");
  const fs::path report = scratch("window.json");
  fs::remove(picture);
  fs::remove(report);
  const ShellRun r =
      runShell(prefix + VANDREL_BINARY + " --data-dir " + scratch("window-data").string() +
               " --do 'wait 0.5; tap; back; reachability off; wait 0.5' --autoplay --seconds 2.5" +
               " --screenshot " + picture.string() + " --report " + report.string() + " --stats");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("window frame work: frames"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("99th percentile"), std::string::npos);
  EXPECT_NE(r.output.find("peak memory"), std::string::npos);
  EXPECT_NE(r.output.find("levels passed, balls"), std::string::npos) << "the bot played after the script";

  std::ifstream in(report);
  ASSERT_TRUE(in) << r.output;
  const auto j = nlohmann::json::parse(in);
  for (const char* field :
       {"scene", "timeScale", "prefs", "events", "visible", "texts", "log", "frames", "seconds"})
    EXPECT_TRUE(j.contains(field)) << field;
  // Real seconds: the run lasts at least what it was asked for, and stops by itself (not after the
  // bot's 600 s of default play). How many frames fit into them depends on the machine's load;
  // the script's tap and back take a frame each, and each wait at least one more.
  EXPECT_GE(j["seconds"].get<double>(), 2.5 - 0.01);
  EXPECT_LT(j["seconds"].get<double>(), 120.0);
  EXPECT_GE(j["frames"].get<long long>(), 4);
  EXPECT_NE(j["log"].dump().find("runner: reachability off"), std::string::npos);

  auto read = engine::gfx::readPng(picture.string());
  ASSERT_TRUE(read.ok()) << r.output;
  keepCopy(picture);
  const auto& image = read.value();
  EXPECT_GT(image.width(), 100);
  EXPECT_GT(image.height(), image.width()) << "a portrait window";
}

// In-process, so it can bring a 3D scene. Without a display the test runs itself again under
// xvfb-run, where there is one.
TEST(WindowedGame, DrawsAPitchInTheWindowAndPressesItsButton) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    if (runShell("command -v xvfb-run").status != 0) GTEST_SKIP() << "no display and no xvfb-run";
    const ShellRun r = runShell(xvfbRun() + fs::read_symlink("/proc/self/exe").string() +
                                " --gtest_filter=WindowedGame.DrawsAPitchInTheWindowAndPressesItsButton");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("[  PASSED  ] 1 test"), std::string::npos) << r.output;
    return;
  }
  const fs::path picture = scratch("window_pitch.png");
  Options options;
  options.dataDir = scratch("pitch-data").string();
  options.commands = {"wait 0.3", "press PlayBtn", "wait 0.2"};
  options.screenshotPath = picture.string();
  base::Log::setStderrEnabled(false);
  const int status = WindowedGame(options, [](engine::SceneList& list) {
                       list.add("1", [](engine::World& world) { test::buildPitchScene(world); });
                     }).run();
  base::Log::setStderrEnabled(true);
  ASSERT_EQ(status, 0);
  auto read = engine::gfx::readPng(picture.string());
  ASSERT_TRUE(read.ok());
  keepCopy(picture);
  const auto& image = read.value();
  long grass = 0;
  for (int y = image.height() / 2; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      auto c = image.at(x, y);
      grass += (c.g > c.r + 30 && c.g > c.b + 30) ? 1 : 0;
    }
  EXPECT_GT(grass, static_cast<long>(image.width()) * image.height() / 4);
}

}  // namespace
}  // namespace vandrel::app
