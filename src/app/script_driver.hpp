#pragma once
// Carries out a run's script and --autoplay frame by frame, the same way in the window and in the
// headless runner: the caller runs the frames; before each one the driver says whether there is
// one to run and queues its input, after it the driver checks what it did and counts it.
//
// A tap or the Back key goes down in its frame and up in the next; a press taps a button's centre
// in one frame and is checked after it; "reachability" takes no frame. Headless, a wait counts
// frames of 1/60 s; in the window it counts real seconds. After the script the bot plays (with
// --autoplay) until the run has lasted --seconds (kAutoplaySeconds without it), and then the run
// goes on until --seconds in all. A wall clock set by --now runs with the run's time.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/script.hpp"
#include "engine/core/handle.hpp"
#include "engine/ui/selectable.hpp"

namespace vandrel::engine {
class World;
}
namespace vandrel::platform {
class ScriptedWallClock;
}

namespace vandrel::app {

class Autoplay;

// How a run counts its time.
enum class RunTime {
  SimulatedFrames,  // the headless runner: every frame is 1/60 s
  RealSeconds,      // the window: the frames' real durations
};

class ScriptDriver {
 public:
  static constexpr int kFramesPerSecond = 60;
  // How long --autoplay plays when --seconds does not say.
  static constexpr double kAutoplaySeconds = 600.0;

  struct Plan {
    std::vector<ScriptCommand> commands;
    bool autoplay = false;
    double seconds = 0.0;     // the run lasts at least this long
    bool endWhenDone = true;  // false: a window played by hand, which goes on after the script
  };

  // With a clock (--now), the driver moves it on with the run's time after every frame.
  ScriptDriver(engine::World& world, Plan plan, RunTime time, platform::ScriptedWallClock* clock = nullptr);
  ~ScriptDriver();
  ScriptDriver(const ScriptDriver&) = delete;
  ScriptDriver& operator=(const ScriptDriver&) = delete;

  // Before a frame that will last frameSeconds: carries out the commands that take no frame and
  // queues the frame's input. False once the run is over (done, failed, or the game quit): the
  // caller runs no more frames and calls finish().
  bool beforeFrame(double frameSeconds);
  // After that frame: checks what it should have done and counts it.
  void afterFrame();
  // Once, when the run ends for any reason (the window may be closed mid-run): the bot's summary.
  void finish();

  // 0, or 1 once a script command failed.
  int status() const { return status_; }
  std::int64_t frames() const { return frames_; }
  // The run's time so far: frames / 60 headless, the frames' real durations in the window.
  double seconds() const;

 private:
  enum class Phase { Script, Autoplay, TopUp, Done };
  enum class Step { Frame, Again, Stop };
  struct PressCheck {
    std::string name;
    engine::Handle<engine::ui::Selectable> widget;
    long long clicksBefore = 0;
  };

  Step scriptStep();
  Step autoplayStep();
  Step waitStep(const ScriptCommand& wait);
  bool reached(double seconds) const;
  bool queuePress(const std::string& name);
  bool refuse(const std::string& what, const std::string& why);
  Step fail(const ScriptCommand& command);
  void startAutoplay();
  void endAutoplay();

  engine::World& world_;
  Plan plan_;
  RunTime time_;
  platform::ScriptedWallClock* clock_;
  Phase phase_ = Phase::Script;
  int status_ = 0;
  std::int64_t frames_ = 0;
  double realSeconds_ = 0.0;
  double frameSeconds_ = 0.0;  // of the frame being run

  std::size_t next_ = 0;                 // the next script command
  bool waiting_ = false;                 // the command at next_ is a wait under way
  std::int64_t waitFrames_ = 0;          // frames of the wait still to run (simulated time)
  double waitedSeconds_ = 0.0;           // seconds waited so far (real time)
  std::optional<glm::vec2> fingerUpAt_;  // a finger to lift after this frame
  bool backUp_ = false;                  // the Back key to let go after this frame
  std::optional<PressCheck> pressCheck_;
  const ScriptCommand* pressCommand_ = nullptr;  // the script's press being checked

  std::unique_ptr<Autoplay> bot_;
  bool botFingerDown_ = false;
  glm::vec2 botFingerAt_{0.0f};
  bool botPressed_ = false;          // the bot pressed a button in this frame
  bool frameAfterBotPress_ = false;  // the frame the bot waits after its press
  bool summaryDue_ = false;
};

}  // namespace vandrel::app
