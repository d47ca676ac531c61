#pragma once
// The --autoplay bot: it plays the main mode and record mode the way a patient player would. It
// taps the kick area by a timing policy (switch diagonals in time, keep off the edges, wait with a
// kick that would run into a defender, take the final kick when it points into the goal), presses
// the obvious buttons of the panels it meets, and prints every level (or record section) passed.

#include <cstdio>
#include <functional>
#include <string>

#include "engine/core/world.hpp"

namespace vandrel::game {
class RecFootballHandler;
}

namespace vandrel::app {

// The first of the obvious buttons a player presses to go on (play, rate later, back, the
// tutorial's pages) that is shown and can be pressed now, or nullptr.
const char* obviousButtonToPress(engine::World& world);

class Autoplay {
 public:
  // What the bot does through the runner: a tap on the kick area, a press of a named button.
  struct Hands {
    std::function<void()> tap;
    std::function<bool(const std::string& name)> press;
  };

  explicit Autoplay(Hands hands, std::FILE* out = stdout) : hands_(std::move(hands)), out_(out) {}

  // Looks at the scene before a frame and acts; returns false once the bot has nothing left to do
  // (out of balls, or every season played).
  bool beforeFrame(engine::World& world);
  int levelsPassed() const { return levelsPassed_; }

 private:
  bool shouldKick(engine::World& world, engine::Object* ballObject);
  void watchProgress(engine::World& world, engine::Object* ballObject);
  // A frame of record mode: start a run with free balls, kick, print each section passed, and stop
  // at the result panel.
  bool recordFrame(engine::World& world, game::RecFootballHandler& ball, engine::Object* ballObject);

  Hands hands_;
  std::FILE* out_;
  double sinceKick_ = 0.0;
  double sinceButton_ = 0.0;
  bool wasGoal_ = false;
  double stuckFor_ = 0.0;  // out of balls with no video to take
  static constexpr double kLongestStuck = 1.0;
  int levelsPassed_ = 0;
  int recordSection_ = 0;
  int lastBest_ = -1;
  std::string lastScene_;
};

}  // namespace vandrel::app
