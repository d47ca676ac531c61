#include "app/headless_runner.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "app/autoplay.hpp"
#include "app/frame_stats.hpp"
#include "app/game_session.hpp"
#include "app/offscreen_frame.hpp"
#include "app/report.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_system.hpp"
#include "platform/log.hpp"

namespace vandrel::app {

void HeadlessRunner::step(GameSession& session, int frames) {
  for (int i = 0; i < frames; ++i) {
    if (session.world().quitRequested()) return;  // the player quit: no more frames
    const auto begin = std::chrono::steady_clock::now();
    session.frame(1.0 / kFramesPerSecond);
    frameTimes_.add(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    ++frames_;
  }
}

bool HeadlessRunner::execute(GameSession& session, const ScriptCommand& c) {
  engine::Input& input = session.world().input();
  switch (c.kind) {
    case ScriptCommand::Kind::Wait:
      step(session, static_cast<int>(std::llround(c.seconds * kFramesPerSecond)));
      return true;
    case ScriptCommand::Kind::Tap: {
      glm::vec2 at = session.world().subsystem<engine::ui::UiSystem>().tapPoint();
      input.queuePointer({0, engine::PointerEvent::Phase::Down, at});
      step(session, 1);
      input.queuePointer({0, engine::PointerEvent::Phase::Up, at});
      return true;
    }
    case ScriptCommand::Kind::Back:
      input.queueBack(true);
      step(session, 1);
      input.queueBack(false);
      return true;
    case ScriptCommand::Kind::Press:
      return press(session, c.name);
    case ScriptCommand::Kind::Reachability:
      session.services().reachability->force(c.on);
      platform::logInfo("runner", c.on ? "reachability on" : "reachability off");
      return true;
  }
  return false;
}

// A press is a tap at the button's centre through the normal input path, so only what a player
// could tap is pressed; what is hidden, covered or not interactable is refused with the reason.
bool HeadlessRunner::press(GameSession& session, const std::string& name) {
  auto refuse = [&](const std::string& why) {
    std::string message = "press " + name + ": " + why;
    platform::logError("runner", message);
    std::fprintf(stderr, "vandrel: %s\n", message.c_str());
    return false;
  };
  auto& ui = session.world().subsystem<engine::ui::UiSystem>();
  auto target = ui.pressTarget(name);
  if (auto* why = std::get_if<std::string>(&target)) return refuse(*why);
  auto [point, widget] = std::get<engine::ui::PressTarget>(target);
  long long before = ui.clickCount();
  engine::Input& input = session.world().input();
  input.queuePointer({0, engine::PointerEvent::Phase::Down, point});
  input.queuePointer({0, engine::PointerEvent::Phase::Up, point});
  step(session, 1);
  if (ui.clickCount() == before || !(ui.lastClicked() == widget)) return refuse("the tap did not reach it");
  return true;
}

// The bot plays after the script, until --seconds in total (kAutoplaySeconds without it) or until
// it has nothing left to do.
void HeadlessRunner::autoplay(GameSession& session) {
  engine::Input& input = session.world().input();
  bool fingerDown = false;
  glm::vec2 downAt(0.0f);
  Autoplay bot({[&] {
                  downAt = session.world().subsystem<engine::ui::UiSystem>().tapPoint();
                  input.queuePointer({0, engine::PointerEvent::Phase::Down, downAt});
                  fingerDown = true;
                },
                [&](const std::string& name) { return press(session, name); }});
  double seconds = options_.seconds > 0.0 ? options_.seconds : kAutoplaySeconds;
  long long wanted = std::llround(seconds * kFramesPerSecond);
  while (frames_ < wanted && !session.world().quitRequested()) {
    if (fingerDown) {
      input.queuePointer({0, engine::PointerEvent::Phase::Up, downAt});
      fingerDown = false;
    } else if (!bot.beforeFrame(session.world())) {
      break;
    }
    step(session, 1);
  }
  std::printf("autoplay: %d levels passed, balls %d\n", bot.levelsPassed(),
              session.world().services().prefs->getInt("Balls"));
}

int HeadlessRunner::run() {
  auto parsed = parseScript(options_.commands);
  if (auto* error = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "vandrel: %s\n", error->c_str());
    return 2;
  }
  auto commands = std::get<std::vector<ScriptCommand>>(std::move(parsed));

  int sink =
      platform::Log::addSink([this](platform::LogLevel level, std::string_view area, std::string_view msg) {
        logLines_.push_back(platform::formatLogLine(level, area, msg));
      });
  auto opened = GameSession::open(options_, buildList_);
  if (auto* error = std::get_if<std::string>(&opened)) {
    platform::Log::removeSink(sink);
    std::fprintf(stderr, "vandrel: %s\n", error->c_str());
    return 2;
  }
  auto session = std::get<std::unique_ptr<GameSession>>(std::move(opened));
  session->start();

  int status = 0;
  for (const ScriptCommand& c : commands) {
    if (session->world().quitRequested()) break;
    if (!execute(*session, c)) {
      std::fprintf(stderr, "vandrel: script command \"%s\" failed (see the log)\n", c.text.c_str());
      status = 1;
      break;
    }
  }
  if (status == 0 && options_.autoplay) autoplay(*session);
  if (status == 0) {
    long long wanted = std::llround(options_.seconds * kFramesPerSecond);
    if (frames_ < wanted) step(*session, static_cast<int>(wanted - frames_));
  }

  // Only a screenshot draws anything: the runner has no renderer frame by frame.
  if (!options_.screenshotPath.empty()) {
    if (auto error = writeOffscreenScreenshot(session->world(), options_.screenshotPath)) {
      std::fprintf(stderr, "vandrel: %s\n", error->c_str());
      status = status ? status : 1;
    }
  }
  if (!options_.reportPath.empty()) {
    auto report =
        buildReport({session->world(), logLines_, frames_, static_cast<double>(frames_) / kFramesPerSecond});
    std::ofstream out(options_.reportPath);
    out << report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    if (!out) {
      std::fprintf(stderr, "vandrel: cannot write the report to %s\n", options_.reportPath.c_str());
      status = status ? status : 2;
    }
  }
  if (options_.stats) std::printf("%s\n", statsLine("headless frame", frameTimes_).c_str());
  platform::Log::removeSink(sink);
  return status;
}

}  // namespace vandrel::app
