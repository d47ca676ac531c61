/*
 * Takes a run through its script, the optional bot and the time left over, with the caller running
 * one frame between beforeFrame and afterFrame. beforeFrame repeats the current phase's step until
 * one wants a frame or stops the run. The frame plays the input queued there; afterFrame then
 * queues the matching releases, checks a press and moves the run's time on, so the two calls must
 * alternate. A failed command sets the status to 1 and the phase to Done, which ends the run from
 * either call.
 */
#include "app/script_driver.hpp"

#include <cmath>
#include <cstdio>

#include "app/autoplay.hpp"
#include "base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/text_input.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/state/prefs.hpp"
#include "platform/services.hpp"
#include "platform/wall_clock.hpp"

namespace vandrel::app {

namespace {

// Half a frame of slack on real time, so "wait 1" at 60 Hz is 60 frames and not 61.
constexpr double kHalfFrame = 0.5 / ScriptDriver::kFramesPerSecond;

// Rounds to the nearest frame: 0.03 s is 1.8 frames and gives 2, 0.005 s is 0.3 and gives 0.
std::int64_t framesFor(double seconds) {
  return std::llround(seconds * ScriptDriver::kFramesPerSecond);
}

}  // namespace

ScriptDriver::ScriptDriver(engine::World& world, Plan plan, RunTime time, platform::ScriptedWallClock* clock)
    : world_(world), plan_(std::move(plan)), time_(time), clock_(clock) {}

ScriptDriver::~ScriptDriver() = default;

double ScriptDriver::seconds() const {
  return time_ == RunTime::SimulatedFrames ? static_cast<double>(frames_) / kFramesPerSecond : realSeconds_;
}

// Measured from the start of the run, not of the phase. Simulated time compares whole frames, so
// no rounding error builds up over a long run.
bool ScriptDriver::reached(double seconds) const {
  return time_ == RunTime::SimulatedFrames ? frames_ >= framesFor(seconds)
                                           : realSeconds_ + kHalfFrame >= seconds;
}

bool ScriptDriver::beforeFrame(double frameSeconds) {
  frameSeconds_ = frameSeconds;
  for (;;) {
    if (world_.quitRequested()) {  // the player quit: no more frames
      // A quit during the script comes before the bot exists; starting it here makes its summary
      // due, so an --autoplay run still prints the line, with 0 levels passed.
      if (phase_ == Phase::Script && status_ == 0 && plan_.autoplay) startAutoplay();
      endAutoplay();
      phase_ = Phase::Done;
      return false;
    }
    Step step = Step::Stop;
    switch (phase_) {
      case Phase::Script:
        step = scriptStep();
        break;
      case Phase::Autoplay:
        step = autoplayStep();
        break;
      case Phase::TopUp:
        if (!reached(plan_.seconds)) return true;
        phase_ = Phase::Done;
        step = Step::Again;
        break;
      case Phase::Done:
        // A window played by hand keeps getting frames here until the player quits, unless a
        // command failed.
        return status_ == 0 && !plan_.endWhenDone;
    }
    if (step == Step::Frame) return true;
    if (step == Step::Stop) return false;
  }
}

ScriptDriver::Step ScriptDriver::scriptStep() {
  if (next_ >= plan_.commands.size()) {
    if (plan_.autoplay) {
      startAutoplay();
      phase_ = Phase::Autoplay;
    } else {
      phase_ = Phase::TopUp;
    }
    return Step::Again;
  }
  const ScriptCommand& c = plan_.commands[next_];
  engine::Input& input = world_.input();
  auto& ui = world_.subsystem<engine::ui::UiSystem>();
  switch (c.kind) {
    case ScriptCommand::Kind::Wait:
      return waitStep(c);
    case ScriptCommand::Kind::Tap: {
      const glm::vec2 at = ui.tapPoint();
      input.queuePointer({0, engine::PointerEvent::Phase::Down, at});
      // Kept so that the finger lifts where it went down, even if the tap point moves during the
      // frame.
      fingerUpAt_ = at;
      ++next_;
      return Step::Frame;
    }
    case ScriptCommand::Kind::Back:
      input.queueBack(true);
      backUp_ = true;
      ++next_;
      return Step::Frame;
    case ScriptCommand::Kind::Press:
      if (!queuePress(c.name)) return fail(c);
      // Points into plan_.commands, which does not change after construction, so it is still valid
      // in afterFrame. Set only for script presses; the bot's leave it null.
      pressCommand_ = &c;
      ++next_;
      return Step::Frame;
    case ScriptCommand::Kind::Scene:
      // Loaded at the end of the next frame, as a scene the game itself loads.
      if (!world_.loadScene(c.name)) return fail(c);
      ++next_;
      return Step::Frame;
    case ScriptCommand::Kind::Type: {
      engine::Object* o = world_.find(c.name);
      auto* field = o ? o->get<engine::ui::TextInput>() : nullptr;
      if (!field || !field->isActiveAndEnabled()) {
        refuse(c.text, "no visible text input named " + c.name);
        return fail(c);
      }
      // Emptied first, so the typed text replaces what the field held instead of adding to it.
      field->setText(std::string());
      field->type(c.typed);
      ++next_;
      return Step::Frame;
    }
    case ScriptCommand::Kind::Reachability:
      world_.services().reachability->force(c.on);
      base::logInfo("runner", c.on ? "reachability on" : "reachability off");
      ++next_;
      // No frame is needed, so the next command is carried out within the same beforeFrame call.
      return Step::Again;
  }
  return fail(c);
}

ScriptDriver::Step ScriptDriver::waitStep(const ScriptCommand& wait) {
  if (!waiting_) {
    // Checked before framesFor, because llround has no defined result for a value too large for 64
    // bits.
    if (wait.seconds > kLongestRunSeconds) {
      char limit[96];
      std::snprintf(limit, sizeof limit, "longer than the longest run, %.0f seconds (365 days)",
                    kLongestRunSeconds);
      refuse(wait.text, limit);
      return fail(wait);
    }
    waiting_ = true;
    waitFrames_ = framesFor(wait.seconds);
    waitedSeconds_ = 0.0;
  }
  // Tested before a frame is spent: "wait 1" in simulated time returns Frame 60 times and moves on
  // at the 61st call, and "wait 0" takes no frame at all.
  const bool over =
      time_ == RunTime::SimulatedFrames ? waitFrames_ <= 0 : waitedSeconds_ + kHalfFrame >= wait.seconds;
  if (over) {
    waiting_ = false;
    ++next_;
    return Step::Again;
  }
  --waitFrames_;
  waitedSeconds_ += frameSeconds_;
  return Step::Frame;
}

// A press is a tap at the button's centre through the normal input path, so only what a player
// could tap is pressed; what is hidden, covered or not interactable is refused with the reason.
bool ScriptDriver::queuePress(const std::string& name) {
  auto& ui = world_.subsystem<engine::ui::UiSystem>();
  auto target = ui.pressTarget(name);
  if (!target.ok()) return refuse("press " + name, target.error());
  auto [point, widget] = target.value();
  engine::Input& input = world_.input();
  input.queuePointer({0, engine::PointerEvent::Phase::Down, point});
  input.queuePointer({0, engine::PointerEvent::Phase::Up, point});
  // The click count is taken before the frame runs, so afterFrame can tell a new click from an
  // earlier one.
  pressCheck_ = PressCheck{name, widget, ui.clickCount()};
  return true;
}

// Returns false in every case, so a caller can report and refuse in one statement. It leaves the
// status alone; only fail ends the run.
bool ScriptDriver::refuse(const std::string& what, const std::string& why) {
  const std::string message = what + ": " + why;
  base::logError("runner", message);
  std::fprintf(stderr, "vandrel: %s\n", message.c_str());
  return false;
}

ScriptDriver::Step ScriptDriver::fail(const ScriptCommand& command) {
  std::fprintf(stderr, "vandrel: script command \"%s\" failed (see the log)\n", command.text.c_str());
  status_ = 1;
  phase_ = Phase::Done;
  return Step::Stop;
}

void ScriptDriver::afterFrame() {
  ++frames_;
  realSeconds_ += frameSeconds_;
  // Comes after both counters have moved, so the clock includes the frame just run.
  if (clock_) clock_->setElapsed(seconds());
  engine::Input& input = world_.input();
  // Queued after the frame, so the release belongs to the next one, ahead of whatever the next
  // command queues.
  if (fingerUpAt_) input.queuePointer({0, engine::PointerEvent::Phase::Up, *fingerUpAt_});
  fingerUpAt_.reset();
  if (backUp_) input.queueBack(false);
  backUp_ = false;
  if (pressCheck_) {
    auto& ui = world_.subsystem<engine::ui::UiSystem>();
    // Both tests are needed: the count alone would accept a click on another widget, and the last
    // clicked widget alone could be left from an earlier press of the same button.
    const bool reachedIt =
        ui.clickCount() != pressCheck_->clicksBefore && ui.lastClicked() == pressCheck_->widget;
    if (!reachedIt) {
      refuse("press " + pressCheck_->name, "the tap did not reach it");
      if (pressCommand_) fail(*pressCommand_);  // the bot's presses may miss; the script's may not
    }
    pressCheck_.reset();
    pressCommand_ = nullptr;
  }
}

void ScriptDriver::startAutoplay() {
  bot_ = std::make_unique<Autoplay>(
      Autoplay::Hands{[this] {
                        botFingerAt_ = world_.subsystem<engine::ui::UiSystem>().tapPoint();
                        world_.input().queuePointer({0, engine::PointerEvent::Phase::Down, botFingerAt_});
                        botFingerDown_ = true;
                      },
                      // True when the tap went in; whether it reached the button is checked after the frame.
                      [this](const std::string& name) { return botPressed_ = queuePress(name); }});
  summaryDue_ = true;
}

// The bot plays until the run has lasted long enough or it has nothing left to do.
ScriptDriver::Step ScriptDriver::autoplayStep() {
  // A press takes its own frame and the bot lets one more go by before it looks again.
  if (frameAfterBotPress_) {
    frameAfterBotPress_ = false;
    return Step::Frame;
  }
  // The limit covers the whole run: without --seconds, a script that took 100 s leaves the bot 500
  // of the 600.
  const bool over = reached(plan_.seconds > 0.0 ? plan_.seconds : kAutoplaySeconds);
  // The bot is not asked in the frame that lifts its finger, so each of its taps takes two frames.
  if (!over && botFingerDown_) {
    world_.input().queuePointer({0, engine::PointerEvent::Phase::Up, botFingerAt_});
    botFingerDown_ = false;
    return Step::Frame;
  }
  // Cleared before asking the bot, since only a press sets it; an old true would add an idle frame
  // after every move. A refused press leaves it false and costs no extra frame.
  botPressed_ = false;
  if (over || !bot_->beforeFrame(world_)) {
    endAutoplay();
    phase_ = Phase::TopUp;
    return Step::Again;
  }
  frameAfterBotPress_ = botPressed_;
  return Step::Frame;
}

void ScriptDriver::endAutoplay() {
  // Quitting, the bot's own end and finish() can all come here in one run; the flag lets the
  // summary print once, and not at all if the bot never started.
  if (!summaryDue_) return;
  summaryDue_ = false;
  std::printf("autoplay: %d levels passed, balls %d\n", bot_ ? bot_->levelsPassed() : 0,
              game::Prefs(world_).get(game::keys::Balls));
}

void ScriptDriver::finish() {
  endAutoplay();
  phase_ = Phase::Done;
}

}  // namespace vandrel::app
