// The windowed game's parts that need no window: the focus pause, frame statistics and the
// script driver.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/focus_pause.hpp"
#include "app/frame_stats.hpp"
#include "app/script_driver.hpp"
#include "base/log.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "platform/services.hpp"
#include "platform/sqlite_prefs_store.hpp"

namespace vandrel::app {
namespace {

TEST(FocusPause, StopsTheGameAndPutsItBackAsItWas) {
  base::Log::setStderrEnabled(false);
  engine::World world;
  auto& audio = world.subsystem<engine::AudioSystem>();
  world.setTimeScale(0.6);  // a slow-motion ball was running
  FocusPause focus;
  focus.focusLost(world);
  EXPECT_EQ(world.timeScale(), 0.0);
  EXPECT_TRUE(audio.paused());
  focus.focusLost(world);  // a second loss keeps the values of the first
  focus.focusGained(world);
  EXPECT_EQ(world.timeScale(), 0.6);
  EXPECT_FALSE(audio.paused());

  // A menu had the listener paused already: it stays paused after the focus returns.
  audio.setPaused(true);
  world.setTimeScale(0.0);
  focus.focusLost(world);
  focus.focusGained(world);
  EXPECT_TRUE(audio.paused());
  EXPECT_EQ(world.timeScale(), 0.0);
  focus.focusGained(world);  // without a loss, nothing changes
  EXPECT_TRUE(audio.paused());
  base::Log::setStderrEnabled(true);
}

// A game in the background may be killed without warning: losing the focus puts the deferred
// preference writes (the play time) on disk.
TEST(FocusPause, PutsTheDeferredPreferenceWritesOnDisk) {
  base::Log::setStderrEnabled(false);
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vandrel-focus-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  {
    platform::Services services = platform::Services::fakes();
    auto disk = platform::SqlitePrefsStore::open(dir / "prefs.db", *services.clock);
    disk->write("Timer", 12.0f, platform::Durability::Later);
    services.prefs = std::move(disk);
    engine::World world(engine::WorldOptions{&services, 1});
    auto onDisk = [&] {
      return platform::SqlitePrefsStore::open(dir / "prefs.db", *services.clock,
                                              platform::SqlitePrefsStore::Access::Reader)
          ->getFloat("Timer");
    };
    EXPECT_EQ(onDisk(), 0.0f);
    FocusPause focus;
    focus.focusLost(world);
    EXPECT_EQ(onDisk(), 12.0f);
  }
  std::filesystem::remove_all(dir);
  base::Log::setStderrEnabled(true);
}

TEST(FrameStats, NearestRankPercentiles) {
  FrameStats none;
  EXPECT_EQ(none.median(), 0.0);
  FrameStats stats;
  for (int i = 100; i >= 1; --i) stats.add(i / 1000.0);  // 1 to 100 ms, out of order
  EXPECT_DOUBLE_EQ(stats.median(), 0.050);
  EXPECT_DOUBLE_EQ(stats.percentile(99), 0.099);
  EXPECT_DOUBLE_EQ(stats.percentile(100), 0.100);
  EXPECT_DOUBLE_EQ(stats.percentile(0), 0.001);
  EXPECT_GT(peakMemoryKib(), 0);
  EXPECT_NE(statsLine("x", stats).find("median 50.000 ms, 99th percentile 99.000 ms"), std::string::npos);
}

// The driver on a world of its own: one button and a stand-in reachability. A wait counts frames
// headless and real seconds in the window, so at 30 frames a second "wait 0.1" is 6 frames
// headless but 3 in the window; the press, the Back key and "reachability" are the same in both.
TEST(ScriptDriver, RunsCommandsFrameByFrameAndStopsAtOneThatFails) {
  struct Case {
    RunTime time;
    double frameSeconds;
    int waitFrames;
  } cases[] = {
      {RunTime::SimulatedFrames, 1.0 / 60.0, 6},
      {RunTime::RealSeconds, 1.0 / 60.0, 6},
      {RunTime::RealSeconds, 1.0 / 30.0, 3},
  };
  base::Log::setStderrEnabled(false);
  for (const Case& c : cases) {
    engine::World world;
    engine::Object& canvas = world.create("UICanvas");
    canvas.add<engine::ui::Canvas>();
    engine::Object& play = world.create("PlayBtn", &canvas);
    play.add<engine::ui::RectTransform>().place({0.5f, 0.5f}, {200, 100});
    play.add<engine::ui::Image>();
    int clicks = 0;
    auto& button = play.add<engine::ui::Button>();
    button.onClick.add(button, [&] { ++clicks; });

    auto parsed =
        parseScript({"wait 0.1", "press PlayBtn", "back", "reachability off", "press Missing", "wait 5"});
    ScriptDriver driver(world, {parsed.value(), false, 0.0, true}, c.time);
    int frames = 0;
    while (driver.beforeFrame(c.frameSeconds) && frames < 100) {
      world.tick(c.frameSeconds);
      driver.afterFrame();
      ++frames;
    }
    driver.finish();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(driver.status(), 1) << "the missing button fails the run";
    EXPECT_FALSE(world.services().reachability->isReachable());
    // The wait, 1 frame for the press and 1 for the Back key; the failing press runs none.
    EXPECT_EQ(frames, c.waitFrames + 2);
    EXPECT_EQ(driver.frames(), frames);
  }
  base::Log::setStderrEnabled(true);
}

}  // namespace
}  // namespace vandrel::app
