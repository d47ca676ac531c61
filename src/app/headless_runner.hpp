#pragma once
// The headless twin of the game: the real game on simulated time, driven by a script, with a
// JSON report at exit.

#include <string>
#include <vector>

#include "app/options.hpp"
#include "app/script.hpp"

namespace vandrel::app {

class GameSession;

class HeadlessRunner {
 public:
  static constexpr int kFramesPerSecond = 60;

  explicit HeadlessRunner(Options options) : options_(std::move(options)) {}
  // The process exit status: 0 on a finished run, 1 when a script command failed, 2 on bad input.
  int run();

 private:
  void step(GameSession& session, int frames);
  bool execute(GameSession& session, const ScriptCommand& command);

  Options options_;
  long long frames_ = 0;
  std::vector<std::string> logLines_;
};

}  // namespace vandrel::app
