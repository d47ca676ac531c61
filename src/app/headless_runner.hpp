#pragma once
// The headless twin of the game: the real game on simulated time, driven by a script, with a
// JSON report at exit.

#include <string>
#include <vector>

#include "app/frame_stats.hpp"
#include "app/game_session.hpp"
#include "app/options.hpp"
#include "app/script.hpp"

namespace vandrel::app {

class HeadlessRunner {
 public:
  static constexpr int kFramesPerSecond = 60;
  // How long --autoplay plays when --seconds does not say.
  static constexpr double kAutoplaySeconds = 600.0;

  // Tests may bring a build list of their own (a tiny canvas); the game runs its real one.
  explicit HeadlessRunner(Options options, BuildList buildList = {})
      : options_(std::move(options)), buildList_(std::move(buildList)) {}
  // The process exit status: 0 on a finished run, 1 when a script command failed, 2 on bad input.
  int run();

 private:
  void step(GameSession& session, int frames);
  bool execute(GameSession& session, const ScriptCommand& command);
  bool press(GameSession& session, const std::string& name);
  void autoplay(GameSession& session);

  Options options_;
  BuildList buildList_;
  long long frames_ = 0;
  FrameStats frameTimes_;  // CPU time of each simulated frame
  std::vector<std::string> logLines_;
};

}  // namespace vandrel::app
