#pragma once
// The game in a window: SDL2 events become the engine's input, the frame clock is real time, the
// renderer draws every frame, sound goes to the sound device and the microphone is SDL2 capture.
// Script commands (--do, --script) drive it the way they drive the headless runner, so it can be
// played unattended under Xvfb; with a script or --seconds it exits when both are done.

#include <string>

#include "app/game_session.hpp"
#include "app/options.hpp"

namespace vandrel::app {

class WindowedGame {
 public:
  static constexpr int kLogicalWidth = 720;

  explicit WindowedGame(Options options, BuildList buildList = {})
      : options_(std::move(options)), buildList_(std::move(buildList)) {}
  // The process exit status: 0 when the player closed the window or the run finished, 1 when a
  // script command failed or the window could not be opened, 2 on bad input.
  int run();

 private:
  Options options_;
  BuildList buildList_;
};

}  // namespace vandrel::app
