#pragma once
// The headless runner's script language: one command a line (or ";"-separated with --do).
//   wait S              let S simulated seconds of the frame clock pass
//   tap                 touch the kick area (the screen centre until a canvas names one)
//   press NAME          click the visible button on the object named NAME
//   back                the Back key
//   reachability on|off switch the internet on or off

#include <string>
#include <variant>
#include <vector>

namespace vandrel::app {

struct ScriptCommand {
  enum class Kind { Wait, Tap, Press, Back, Reachability };
  Kind kind = Kind::Wait;
  double seconds = 0.0;  // wait
  std::string name;      // press
  bool on = true;        // reachability
  std::string text;      // the command as written, for messages
};

// All commands, or a message naming the first bad one.
std::variant<std::vector<ScriptCommand>, std::string> parseScript(const std::vector<std::string>& lines);

}  // namespace vandrel::app
