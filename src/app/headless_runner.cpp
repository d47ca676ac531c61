/*
 * Plays a scripted session on fixed simulated steps and turns the outcome into an exit status. The
 * script is parsed before the session is opened, so a malformed one costs no start-up. The driver
 * then decides before each frame whether to go on, and the optional screenshot, report and
 * statistics follow the last frame.
 */
#include "app/headless_runner.hpp"

#include <chrono>
#include <cstdio>

#include "app/frame_stats.hpp"
#include "app/offscreen_frame.hpp"
#include "app/report.hpp"

namespace vandrel::app {

int HeadlessRunner::run() {
  auto parsed = parseScript(options_.commands);
  if (!parsed.ok()) {
    std::fprintf(stderr, "vandrel: %s\n", parsed.error().c_str());
    return 2;
  }

  // Created ahead of the session so that it already exists while the services open and the first
  // scene loads; the report takes its lines at the end.
  LogCapture log;
  auto opened = GameSession::open(options_, buildList_);
  if (!opened.ok()) {
    std::fprintf(stderr, "vandrel: %s\n", opened.error().c_str());
    return 2;
  }
  auto session = std::move(opened).value();
  session->start();

  ScriptDriver driver(session->world(),
                      {std::move(parsed).value(), options_.autoplay, options_.seconds, true},
                      RunTime::SimulatedFrames, session->scriptedClock());
  FrameStats frameTimes;  // CPU time of each simulated frame
  constexpr double kFrame = 1.0 / kFramesPerSecond;
  while (driver.beforeFrame(kFrame)) {
    // The measured time never feeds the simulation, which advances by kFrame however long the
    // frame took.
    const auto begin = std::chrono::steady_clock::now();
    session->frame(kFrame);
    frameTimes.add(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    driver.afterFrame();
  }
  driver.finish();
  int status = driver.status();

  // Only a screenshot draws anything: the runner has no renderer frame by frame.
  if (!options_.screenshotPath.empty()) {
    if (auto shot = writeOffscreenScreenshot(session->world(), options_.screenshotPath); !shot.ok()) {
      std::fprintf(stderr, "vandrel: %s\n", shot.error().c_str());
      status = status ? status : 1;
    }
  }
  if (!options_.reportPath.empty()) {
    if (auto report = writeReport(options_.reportPath,
                                  {session->world(), log.lines(), driver.frames(), driver.seconds()});
        !report.ok()) {
      std::fprintf(stderr, "vandrel: %s\n", report.error().c_str());
      // The first failure decides the status: after a failed screenshot gave 1, a failed report
      // leaves it at 1, while on its own it gives 2.
      status = status ? status : 2;
    }
  }
  if (options_.stats) std::printf("%s\n", statsLine("headless frame", frameTimes).c_str());
  return status;
}

}  // namespace vandrel::app
