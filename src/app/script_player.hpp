#pragma once
// Runs the script commands in the windowed game, one frame at a time alongside the real frame
// loop: waits count real seconds, taps and the Back key go down in one frame and up in the next,
// and a press is checked after its frame, as the headless runner does.

#include <string>
#include <vector>

#include "app/script.hpp"

namespace vandrel::engine {
class World;
}

namespace vandrel::app {

class ScriptPlayer {
 public:
  enum class State { Running, Done, Failed };

  explicit ScriptPlayer(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}

  // Before each frame: queues this frame's input. realSeconds is the coming frame's time.
  void beforeFrame(engine::World& world, double realSeconds);
  // After each frame: checks what the frame should have done.
  void afterFrame(engine::World& world);
  State state() const { return state_; }
  // The command that failed, for the message.
  const std::string& failedCommand() const { return failed_; }

 private:
  void next() {
    ++index_;
    step_ = 0;
    waited_ = 0.0;
  }
  void fail(const std::string& why);

  std::vector<ScriptCommand> commands_;
  std::size_t index_ = 0;
  int step_ = 0;
  double waited_ = 0.0;
  long long clicksBefore_ = 0;
  State state_ = State::Running;
  std::string failed_;
};

}  // namespace vandrel::app
