/*
 * Turns script lines into commands in one pass, the first word choosing the kind and the remainder
 * serving as its argument, and gives up at the first bad line, so a caller gets every command or
 * none.
 */
#include "app/script.hpp"

#include <sstream>

#include "base/numbers.hpp"

namespace vandrel::app {

Result<std::vector<ScriptCommand>> parseScript(const std::vector<std::string>& lines) {
  std::vector<ScriptCommand> out;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    std::string rest;
    std::getline(in, rest);
    // Only leading spaces go: "press  Play Again" gives the name "Play Again", while a trailing
    // space would stay part of the name. "tap" followed by spaces leaves rest empty and is
    // accepted.
    auto first = rest.find_first_not_of(' ');
    rest = first == std::string::npos ? std::string() : rest.substr(first);
    ScriptCommand c;
    c.text = line;
    if (verb == "wait") {
      auto s = base::parseDecimal(rest);
      if (!s || *s < 0) return fail("bad script command \"" + line + "\": wait needs seconds (0 or more)");
      c.kind = ScriptCommand::Kind::Wait;
      c.seconds = *s;
    } else if (verb == "tap" && rest.empty()) {
      c.kind = ScriptCommand::Kind::Tap;
    } else if (verb == "back" && rest.empty()) {
      c.kind = ScriptCommand::Kind::Back;
    } else if (verb == "press") {
      if (rest.empty()) return fail("bad script command \"" + line + "\": press needs an object name");
      c.kind = ScriptCommand::Kind::Press;
      c.name = rest;
    } else if (verb == "scene") {
      if (rest.empty()) return fail("bad script command \"" + line + "\": scene needs a scene name");
      c.kind = ScriptCommand::Kind::Scene;
      c.name = rest;
    } else if (verb == "type") {
      // The first space ends the name, so "type Name a b" gives "Name" and "a b". "type Name "
      // passes with an empty text, which just clears the field.
      auto gap = rest.find(' ');
      if (rest.empty() || gap == std::string::npos)
        return fail("bad script command \"" + line + "\": type needs an object name and a text");
      c.kind = ScriptCommand::Kind::Type;
      c.name = rest.substr(0, gap);
      c.typed = rest.substr(gap + 1);
    } else if (verb == "reachability" && (rest == "on" || rest == "off")) {
      c.kind = ScriptCommand::Kind::Reachability;
      c.on = rest == "on";
    } else {
      // An empty line has no verb and ends here too.
      return fail("bad script command \"" + line + "\"");
    }
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace vandrel::app
