/*
 * Turns the command line into an Options in one pass from left to right, and gives the usage text
 * that goes with it. Plain switches set a flag; the others take the next argument as their value,
 * check it and store it. The first bad argument ends the pass with a message, so the caller gets
 * either a whole Options or none. When an option is repeated, --set, --do and --script add to
 * their lists while the others keep the last value given.
 */
#include "app/options.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/script.hpp"
#include "app/start_clock.hpp"
#include "base/numbers.hpp"

namespace vandrel::app {

std::string usageText() {
  return "usage: vandrel [--headless] [options]\n"
         "  --headless            run the game without a window, on simulated time (60 frames a second)\n"
         "  --data-dir DIR        folder of the preferences database, logs and analytics file\n"
         "  --set KEY=VALUE       store a key before start-up (VALUE may start with int:, float: or text:)\n"
         "  --do \"CMD; CMD\"       script commands: wait S, tap, press NAME, back, reachability on|off\n"
         "  --script FILE         script commands, one a line\n"
         "  --seconds S           run at least this long in total (one year at most)\n"
         "  --report FILE         write a JSON report at exit\n"
         "  --screenshot FILE     write the last frame as PNG\n"
         "  --settings FILE       settings file in place of assets/settings.json\n"
         "  --mic-wav FILE        use a WAV file as the microphone\n"
         "  --seed N              seed of the random numbers\n"
         "  --now \"YYYY-MM-DD HH:MM:SS\"\n"
         "                        the local wall clock at start (time zone TZ); it then runs with the game\n"
         "  --autoplay            let a bot play; it prints each level passed and the balls left\n"
         "  --stats               print frame-time figures and peak memory at exit\n";
}

// Cuts text at the separator, trims each piece and appends it to out. Blank pieces and those that
// start with '#' are dropped, so "wait 1; ;# note; tap" gives "wait 1" and "tap". A '#' later in a
// piece stays part of the command. Since parseScript refuses an empty line, blanks have to be
// dropped here.
static void splitCommands(const std::string& text, char separator, std::vector<std::string>& out) {
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, separator)) {
    auto first = part.find_first_not_of(" \t\r");
    if (first == std::string::npos) continue;
    auto last = part.find_last_not_of(" \t\r");
    std::string command = part.substr(first, last - first + 1);
    if (command[0] == '#') continue;
    out.push_back(command);
  }
}

// Reading goes on after --help, so a bad argument behind it still makes the whole parse fail.
Result<Options> parseOptions(const std::vector<std::string>& args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the argument after the option and moves i onto it, so the loop does not read it again
    // as an option. Each branch may call it once only: a second call would swallow one more
    // argument. The reference a was bound before the move and still names the option in messages.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    auto needs = [&](const char* what) { return fail("option " + a + " needs " + what); };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--time-first-frame") {
      o.timeFirstFrame = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--data-dir") {
      auto v = value();
      // An empty folder is refused because an empty dataDir already means the user's own data
      // folder.
      if (!v || v->empty()) return needs("a folder");
      o.dataDir = *v;
    } else if (a == "--set") {
      auto v = value();
      if (!v) return needs("KEY=VALUE");
      // Only the first '=' splits, so "k=a=b" stores "a=b" under "k". "k=" is accepted with an
      // empty value, but "=v" has no key and fails.
      auto eq = v->find('=');
      if (eq == std::string::npos || eq == 0) return fail("option --set needs KEY=VALUE, got \"" + *v + "\"");
      o.presets.emplace_back(v->substr(0, eq), v->substr(eq + 1));
    } else if (a == "--do") {
      auto v = value();
      if (!v) return needs("commands");
      // --do and --script append to the same list, so their commands run in the order the options
      // were given.
      splitCommands(*v, ';', o.commands);
    } else if (a == "--script") {
      auto v = value();
      if (!v) return needs("a file");
      // A folder opens as a stream that reads nothing: it must not pass for an empty script.
      std::error_code ec;
      if (!std::filesystem::is_regular_file(*v, ec))
        return fail("option --script: " + *v + " is not a readable file");
      std::ifstream in(*v);
      std::stringstream text;
      text << in.rdbuf();
      // An empty file is accepted as a script without commands: copying nothing sets the fail bit
      // on text, and only in is tested.
      if (!in || in.bad()) return fail("option --script: cannot read " + *v);
      splitCommands(text.str(), '\n', o.commands);
    } else if (a == "--seconds") {
      auto v = value();
      // A missing value and one that is no number both end up as an empty s, so one test and one
      // message cover them.
      auto s = v ? engine::parseDecimal(*v) : std::nullopt;
      if (!s || *s < 0 || *s > kLongestRunSeconds) {
        char range[96];
        std::snprintf(range, sizeof range, "a number of seconds from 0 to %.0f (365 days)",
                      kLongestRunSeconds);
        return needs(range);
      }
      o.seconds = *s;
    } else if (a == "--seed") {
      auto v = value();
      auto s = v ? engine::parseInteger(*v) : std::nullopt;
      // The sign is tested before the cast to unsigned, which would turn -1 into a huge seed.
      if (!s || *s < 0) return needs("a whole number (0 or more)");
      o.seed = static_cast<std::uint64_t>(*s);
    } else if (a == "--now") {
      auto v = value();
      if (!v) return needs("a local time as \"YYYY-MM-DD HH:MM:SS\"");
      auto start = parseLocalStartTime(*v);
      if (!start.ok()) return fail(start.error());
      o.nowUnixSeconds = start.value();
    } else if (a == "--report" || a == "--screenshot" || a == "--settings" || a == "--mic-wav") {
      auto v = value();
      // An empty path is what these fields hold when the option is not given, so it is refused
      // instead of being silently ignored. The conditional below yields the chosen field itself,
      // not a copy, which is why it can be assigned to.
      if (!v || v->empty()) return needs("a file");
      (a == "--report"       ? o.reportPath
       : a == "--screenshot" ? o.screenshotPath
       : a == "--settings"   ? o.settingsPath
                             : o.micWavPath) = *v;
    } else {
      return fail("unknown option " + a);
    }
  }
  return o;
}

}  // namespace vandrel::app
