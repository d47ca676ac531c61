#pragma once
// The script language of the window and the headless runner: one command a line (or
// ";"-separated with --do).
//   wait S              let S seconds pass (frames of 1/60 s headless, real seconds in a window)
//   tap                 touch the kick area (the screen centre until a canvas names one)
//   press NAME          click the visible button on the object named NAME
//   back                the Back key
//   reachability on|off switch the internet on or off

#include <string>
#include <vector>

#include "base/result.hpp"

namespace vandrel::app {

// The longest run, and so the longest --seconds and wait: one year of 365 days. A year of
// simulated frames (1.9 billion) still counts in 64 bits with room to spare, and no test or
// benchmark needs more.
inline constexpr double kLongestRunSeconds = 365.0 * 24.0 * 3600.0;

struct ScriptCommand {
  enum class Kind { Wait, Tap, Press, Back, Reachability, Scene };
  Kind kind = Kind::Wait;
  double seconds = 0.0;  // wait
  std::string name;      // press, scene
  bool on = true;        // reachability
  std::string text;      // the command as written, for messages
};

// All commands, or a message naming the first bad one.
Result<std::vector<ScriptCommand>> parseScript(const std::vector<std::string>& lines);

}  // namespace vandrel::app
