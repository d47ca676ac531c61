/*
 * Turns the command line into an Options value in one pass from left to right, and holds the help
 * text. A flag sets a bool, while an option with a value also consumes the argument after it.
 * Presets and script commands add up in the order given; for the other options with a value the
 * last one wins. The first bad argument ends the pass with a message, and no options are returned.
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

// Prints nothing itself: main sends the text to stdout for --help and to stderr after a parse
// error. It is written by hand, apart from the branches of parseOptions, so a new option has to be
// added in both places.
std::string usageText() {
  return "usage: vandrel [--headless] [options]\n"
         "Plays the game in a portrait window; with --headless its simulator twin runs without one.\n"
         "\n"
         "Options:\n"
         "  --headless            run the game without a window, on simulated time (60 frames a second)\n"
         "  --data-dir DIR        the data folder (see below)\n"
         "  --assets DIR          the game's assets folder (settings.json, levels/); see below\n"
         "  --settings FILE       settings file in place of the assets folder's settings.json\n"
         "  --set KEY=VALUE       store a key before start-up (VALUE may start with int:, float: or text:)\n"
         "  --do \"CMD; CMD\"       script commands (see below), run in order\n"
         "  --script FILE         script commands, one a line (# starts a comment)\n"
         "  --seconds S           run at least this long in total (one year at most)\n"
         "  --autoplay            let a bot play; it prints each level passed and the balls left\n"
         "  --report FILE         write a JSON report at exit\n"
         "  --screenshot FILE     write the last frame as PNG (headless too, without a display)\n"
         "  --stats               print frame-time figures and peak memory at exit\n"
         "  --seed N              seed of the random numbers\n"
         "  --now \"YYYY-MM-DD HH:MM:SS\"\n"
         "                        the local wall clock at start (time zone TZ); it then runs with the game\n"
         "  --mic-wav FILE        use a WAV file as the microphone\n"
         "  --time-first-frame    open the window, present one frame, print the time since start, exit\n"
         "  --version             print the version and exit\n"
         "  -h, --help            print this help and exit\n"
         "\n"
         "Script commands (--do, --script); in the window wait counts real seconds:\n"
         "  wait S                let S seconds pass\n"
         "  tap                   touch the centre of the tap area (in play, the kick area)\n"
         "  press NAME            tap the button on the object NAME (refused if hidden or covered)\n"
         "  type NAME TEXT        put TEXT into the visible text input on the object NAME\n"
         "  back                  press the Back key\n"
         "  reachability on|off   switch the internet on or off (headless runs)\n"
         "  scene NAME            load the scene NAME at the end of the next frame\n"
         "\n"
         "Keys in the window:\n"
         "  mouse button, touch   tap\n"
         "  Escape                Back\n"
         "  typing, Backspace     edit the focused entry; Enter confirms it\n"
         "\n"
         "Data folder (--data-dir, else $XDG_DATA_HOME/vandrel, else ~/.local/share/vandrel):\n"
         "  prefs.db              the stored progress and preferences (SQLite)\n"
         "  vandrel.log           the log of every run (vandrel.log.1: the one before, past 1 MiB)\n"
         "  analytics.jsonl       the analytics events sent\n"
         "  notifications.json    the local-notification schedule\n"
         "  signin.json           the last signed-in address\n"
         "  gl-programs/          the renderer's cached GL programs\n"
         "  server/               the embedded game server's database and certificates\n"
         "  instance.lock         held by the copy of the game that saves\n"
         "\n"
         "Assets folder: --assets DIR, else $VANDREL_ASSETS, else ../share/vandrel beside the\n"
         "executable, else the assets/ folder of the source tree it was built from.\n"
         "\n"
         "Environment:\n"
         "  VANDREL_SETTING_<KEY>  override one setting: the key upper-cased, . as _\n"
         "                        (VANDREL_SETTING_SERVER_BASE_URL=https://host/api/v1/); API keys\n"
         "                        such as revenue.api_key come this way only\n"
         "  VANDREL_ASSETS        the assets folder\n"
         "  XDG_DATA_HOME, HOME   where the default data folder is\n"
         "  TZ                    the time zone of the game's clock and of --now\n"
         "  SDL_VIDEODRIVER       the video driver (offscreen only when named here)\n"
         "\n"
         "Exit status:\n"
         "  0  the run ended as asked (or the window was closed)\n"
         "  1  the run failed: a script command refused or failed, an unknown scene, the window\n"
         "     could not open, the screenshot not written\n"
         "  2  bad usage or a start-up stop: an unknown option or bad value, a setting or the assets\n"
         "     folder missing or malformed, the report not written\n";
}

// Appends to `out` without clearing it, which lets several --do and --script options build one
// list. The text " tap ; ; # note; wait 2" cut at ';' gives "tap" and "wait 2". Quotes do not
// protect a separator: with ';' a command ends there even inside the text of a type command, while
// a script file is cut at line ends only.
static void splitCommands(const std::string& text, char separator, std::vector<std::string>& out) {
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, separator)) {
    // Trimming '\r' lets script files with Windows line ends work, since getline removes only the
    // '\n'.
    auto first = part.find_first_not_of(" \t\r");
    // A blank part has to be skipped here, because substr throws when its start is npos.
    if (first == std::string::npos) continue;
    auto last = part.find_last_not_of(" \t\r");
    // Both ends are inclusive, hence the + 1: in "  tap " first is 2 and last is 4, which gives 3
    // characters.
    std::string command = part.substr(first, last - first + 1);
    // The part is not empty at this point, so index 0 exists. A '#' further on does not start a
    // comment: "wait 1 # x" is kept whole.
    if (command[0] == '#') continue;
    out.push_back(command);
  }
}

// Expects the arguments without the program name, which main has already dropped.
Result<Options> parseOptions(const std::vector<std::string>& args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Refers to the option itself, so needs() still names it after value() has moved `i` on to its
    // argument.
    const std::string& a = args[i];
    // Advancing `i` keeps the loop from reading the value as an option of its own. The next
    // argument is taken whatever it looks like: "--data-dir --headless" names a folder called
    // "--headless". Call it once per option, as a second call would take another argument.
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
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--data-dir") {
      // An empty folder is refused because an empty dataDir stands for the default one; an unset
      // shell variable in quotes would otherwise select the user's real data folder.
      auto v = value();
      if (!v || v->empty()) return needs("a folder");
      o.dataDir = *v;
    } else if (a == "--assets") {
      auto v = value();
      if (!v || v->empty()) return needs("a folder");
      o.assetsDir = *v;
    } else if (a == "--set") {
      auto v = value();
      if (!v) return needs("KEY=VALUE");
      // The first '=' divides key from value, so "a=b=c" gives the key "a" and the value "b=c". An
      // empty key is refused, an empty value is not. The value's type is checked later, in
      // applyPresets.
      auto eq = v->find('=');
      if (eq == std::string::npos || eq == 0) return fail("option --set needs KEY=VALUE, got \"" + *v + "\"");
      o.presets.emplace_back(v->substr(0, eq), v->substr(eq + 1));
    } else if (a == "--do") {
      auto v = value();
      if (!v) return needs("commands");
      splitCommands(*v, ';', o.commands);
    } else if (a == "--script") {
      auto v = value();
      if (!v) return needs("a file");
      // A folder opens as a stream that reads nothing: it must not pass for an empty script.
      std::error_code ec;
      // With the error code overload a missing file gives false instead of an exception.
      if (!std::filesystem::is_regular_file(*v, ec))
        return fail("option --script: " + *v + " is not a readable file");
      std::ifstream in(*v);
      std::stringstream text;
      // When the file is empty this sets the fail bit on `text`, not on `in`, so the check below
      // accepts an empty script and still catches a failed open.
      text << in.rdbuf();
      if (!in || in.bad()) return fail("option --script: cannot read " + *v);
      splitCommands(text.str(), '\n', o.commands);
    } else if (a == "--seconds") {
      auto v = value();
      // A missing value and a malformed one both end as nullopt and share one message. Both ends
      // of the range are allowed.
      auto s = v ? base::parseDecimal(*v) : std::nullopt;
      if (!s || *s < 0 || *s > kLongestRunSeconds) {
        char range[96];
        std::snprintf(range, sizeof range, "a number of seconds from 0 to %.0f (365 days)",
                      kLongestRunSeconds);
        return needs(range);
      }
      o.seconds = *s;
    } else if (a == "--seed") {
      auto v = value();
      auto s = v ? base::parseInteger(*v) : std::nullopt;
      // The sign is checked before the cast to unsigned, which would turn -1 into
      // 18446744073709551615.
      if (!s || *s < 0) return needs("a whole number (0 or more)");
      o.seed = static_cast<std::uint64_t>(*s);
    } else if (a == "--now") {
      auto v = value();
      if (!v) return needs("a local time as \"YYYY-MM-DD HH:MM:SS\"");
      // A parse error is passed on as it stands. The optional stays empty without --now, and
      // GameSession::open chooses the clock by that.
      auto start = parseLocalStartTime(*v);
      if (!start.ok()) return fail(start.error());
      o.nowUnixSeconds = start.value();
    } else if (a == "--report" || a == "--screenshot" || a == "--settings" || a == "--mic-wav") {
      // These four differ only in the string they fill. The conditional below yields the member
      // itself to assign to, and its last arm takes whatever name is left, so an option added to
      // this test needs its own arm or its value lands in micWavPath.
      auto v = value();
      if (!v || v->empty()) return needs("a file");
      (a == "--report"       ? o.reportPath
       : a == "--screenshot" ? o.screenshotPath
       : a == "--settings"   ? o.settingsPath
                             : o.micWavPath) = *v;
    } else {
      // Bare words and the joined form "--seed=5" end here too, since names are compared whole.
      return fail("unknown option " + a);
    }
  }
  // Reached only when every argument was good, so --help followed by an unknown option is still an
  // error.
  return o;
}

}  // namespace vandrel::app
