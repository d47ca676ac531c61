/*
 * Plays a list of script commands into the game's input, one command at a time. beforeFrame queues
 * what the command at index_ needs, the caller runs the frame, and afterFrame judges it and steps
 * on with next(), which clears the counters for the following command. The two therefore belong in
 * pairs around each frame. The first failure stops the play, since both do nothing outside
 * Running.
 */
#include "app/script_player.hpp"

#include <cstdio>

#include "engine/core/world.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_system.hpp"
#include "platform/log.hpp"

namespace vandrel::app {

// Reads the command at index_, so it must run before next() moves on.
void ScriptPlayer::fail(const std::string& why) {
  const ScriptCommand& c = commands_[index_];
  platform::logError("script", c.text + ": " + why);
  failed_ = c.text;
  state_ = State::Failed;
}

void ScriptPlayer::beforeFrame(engine::World& world, double realSeconds) {
  if (state_ != State::Running) return;
  // The end shows only here, one call after the last command finished; an empty script is done at
  // once.
  if (index_ >= commands_.size()) {
    state_ = State::Done;
    return;
  }
  const ScriptCommand& c = commands_[index_];
  engine::Input& input = world.input();
  auto& ui = world.subsystem<engine::ui::UiSystem>();
  switch (c.kind) {
    case ScriptCommand::Kind::Wait:
      waited_ += realSeconds;
      break;
    case ScriptCommand::Kind::Tap:
      input.queuePointer({0, step_ == 0 ? engine::PointerEvent::Phase::Down : engine::PointerEvent::Phase::Up,
                          ui.tapPoint()});
      break;
    case ScriptCommand::Kind::Back:
      input.queueBack(step_ == 0);
      break;
    case ScriptCommand::Kind::Press: {
      auto target = ui.pressTarget(c.name);
      if (auto* why = std::get_if<std::string>(&target)) return fail(*why);
      const auto& press = std::get<engine::ui::PressTarget>(target);
      // Taken before the frame runs, as afterFrame compares it with the count afterwards.
      clicksBefore_ = ui.clickCount();
      input.queuePointer({0, engine::PointerEvent::Phase::Down, press.point});
      input.queuePointer({0, engine::PointerEvent::Phase::Up, press.point});
      break;
    }
    case ScriptCommand::Kind::Reachability:
      return fail("this build has no reachability service");
  }
}

void ScriptPlayer::afterFrame(engine::World& world) {
  if (state_ != State::Running || index_ >= commands_.size()) return;
  const ScriptCommand& c = commands_[index_];
  switch (c.kind) {
    case ScriptCommand::Kind::Wait:
      // Half a frame of slack, so "wait 1" at 60 Hz is 60 frames and not 61.
      if (waited_ + 0.5 / 60.0 >= c.seconds) next();
      return;
    case ScriptCommand::Kind::Tap:
    case ScriptCommand::Kind::Back:
      // step_ is 1 after the frame with Down and 2 after the one with Up.
      if (++step_ >= 2) next();
      return;
    case ScriptCommand::Kind::Press:
      if (world.subsystem<engine::ui::UiSystem>().clickCount() == clicksBefore_)
        return fail("the tap did not reach it");
      next();
      return;
    case ScriptCommand::Kind::Reachability:
      return;
  }
}

}  // namespace vandrel::app
