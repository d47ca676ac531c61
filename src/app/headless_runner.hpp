#pragma once
// The headless twin of the game: the real game on simulated time, driven by a script, with a
// JSON report at exit.

#include <string>

#include "app/game_session.hpp"
#include "app/options.hpp"
#include "app/script_driver.hpp"

namespace vandrel::app {

class HeadlessRunner {
 public:
  static constexpr int kFramesPerSecond = ScriptDriver::kFramesPerSecond;
  static constexpr double kAutoplaySeconds = ScriptDriver::kAutoplaySeconds;

  // Tests may bring a build list of their own (a tiny canvas); the game runs its real one.
  explicit HeadlessRunner(Options options, BuildList buildList = {})
      : options_(std::move(options)), buildList_(std::move(buildList)) {}
  // The process exit status: 0 on a finished run, 1 when a script command failed, 2 on bad input.
  int run();

 private:
  Options options_;
  BuildList buildList_;
};

}  // namespace vandrel::app
