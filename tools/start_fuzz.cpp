// Start-up fuzzing: runs `vandrel --headless` again and again, each time on a fresh data folder
// holding a random stored state (keys of the game's key table with values at the limits, texts
// that are not UTF-8, dates that do not parse, values of the wrong type, rows the store cannot
// read, now and then a damaged file) and with random settings overrides (VANDREL_SETTING_* in
// the environment). Each run is bounded in time. It reports crashes, hangs (no exit within the
// timeout), sanitizer reports (run it with the ci build's binary), reports that are missing or not
// JSON, and runs that end in the start-up scene for a reason other than the intended ones
// (tamper, update, no internet, location).
//
//   start_fuzz [--runs N] [--jobs J] [--seed S] [--timeout SECONDS] [--binary PATH] [--out DIR]
//              [--keep-all]
//
// Every finding keeps its folder with `repro.sh`, which runs the same start again.

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/settings.hpp"
#include "base/settings_schema.hpp"
#include "game/state/integrity.hpp"
#include "game/state/key_types.hpp"
#include "game/state/keys.hpp"

namespace fs = std::filesystem;
using vandrel::game::KeyType;

namespace {

// The settings of one invocation: `parseArgs` fills them, except `limitMemory`, which `main`
// decides from the contents of the game binary.
struct Options {
  int runs = 100;
  // `parseArgs` raises this to at least 1; with 0, `main` would start nothing and its loop would
  // never end.
  int jobs = 4;
  unsigned seed = 1;
  double timeout = 10;
  fs::path binary;
  fs::path out;
  bool keepAll = false;
  bool limitMemory = true;  // 4 GB of address space a run; not with AddressSanitizer's shadow memory
};

// ---- the random start ----------------------------------------------------------------------

// Every key of the game's key table, so the fuzzer always covers what the game reads.
std::vector<std::string> knownKeys() {
  std::vector<std::string> names;
  vandrel::game::keys::forEachKey([&](const auto& key) { names.emplace_back(key.name); });
  return names;
}

// One INSERT into the store. `kind` and the literal go into separate columns, so a row can claim
// one type and hold another.
struct Row {
  std::string key;  // empty with nullKey
  bool nullKey = false;
  int kind = 0;          // 0 int, 1 float, 2 text, else unknown
  // Pasted into the statement as it is, so it must already be valid SQL: build texts with
  // `sqlText` and floats with `sqlReal`.
  std::string sqlValue;  // an SQL literal
};

// Everything random about one start. Order counts in both lists: a later row replaces an earlier
// one with the same key in the constrained table, and a later variable overwrites an earlier one
// with the same name.
struct StartCase {
  std::vector<Row> rows;
  bool foreignTable = false;  // a table without the store's constraints (NULL keys possible)
  bool damaged = false;       // the file is not a database at all
  std::vector<std::pair<std::string, std::string>> env;
  bool autoplay = false;
  // Game seconds passed as `--seconds`. `main` gives a run with more than the default 8 three
  // times the timeout, so the two places must change together.
  int seconds = 8;
};

// Writes the bytes as a hex blob and casts it to text, so quotes, NUL bytes and broken UTF-8 reach
// the database unchanged and can't end the statement early. For example, the two bytes `x'` become
// `CAST(x'7827' AS TEXT)`. The loop variable is unsigned because a negative char would index
// before the digit table.
std::string sqlText(const std::string& bytes) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = "CAST(x'";
  for (unsigned char c : bytes) {
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out + "' AS TEXT)";
}

// SQL has no literal for NaN, so it becomes NULL, which `traitsOf` reads back as a float at the
// limits. Infinity is written as a number too large for a double, which SQLite reads as infinity.
std::string sqlReal(double v) {
  if (std::isnan(v)) return "NULL";
  if (std::isinf(v)) return v > 0 ? "9e999" : "-9e999";
  std::ostringstream o;
  // 17 significant digits are enough to give back the same double when the text is parsed again.
  o.precision(17);
  o << v;
  std::string s = o.str();
  // A whole number prints without a point, and SQLite would then store an integer: 1e6 prints as
  // `1000000` and leaves here as `1000000.0`.
  return s.find_first_of(".e") == std::string::npos ? s + ".0" : s;
}

// Turns a seed into a start. All draws come from one generator in a fixed order, so the same seed
// gives the same case; adding, removing or moving a draw changes what existing seeds produce.
class CaseMaker {
 public:
  explicit CaseMaker(unsigned seed) : random_(seed) {}

  StartCase make() {
    StartCase c;
    // Settings come before the state because `makeState` looks in `c.env` for an integrity offset
    // to compute the tags with.
    makeSettings(c);
    makeState(c);
    c.autoplay = chance(0.3);
    return c;
  }

 private:
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
  // Both ends are included, and `a` must not be greater than `b`.
  int between(int a, int b) { return std::uniform_int_distribution<int>(a, b)(random_); }
  template <typename T>
  const T& pick(const std::vector<T>& from) {
    // The vector must not be empty, or the range would be 0 to -1. The result refers into the
    // vector, so a caller that passes a temporary has to copy the element within the same
    // expression, as the returns in `settingValue` do.
    return from[static_cast<std::size_t>(between(0, static_cast<int>(from.size()) - 1))];
  }

  std::int32_t limitInt() {
    static const std::vector<std::int32_t> limits = {0,
                                                     1,
                                                     -1,
                                                     2,
                                                     10,
                                                     -15,
                                                     19,
                                                     20,
                                                     79,
                                                     80,
                                                     100,
                                                     1000,
                                                     std::numeric_limits<std::int32_t>::max(),
                                                     std::numeric_limits<std::int32_t>::max() - 1,
                                                     std::numeric_limits<std::int32_t>::min(),
                                                     std::numeric_limits<std::int32_t>::min() + 1};
    // Seven in ten values come from the list; the rest are ordinary small numbers.
    return chance(0.7) ? pick(limits) : between(-1000, 1000);
  }
  double limitFloat() {
    static const std::vector<double> limits = {0.0,   -0.0,     1.5,       -1.0, 1e38, -1e38,     3.4e38,
                                               1e-45, INFINITY, -INFINITY, NAN,  1e6,  123456.789};
    return pick(limits);
  }
  std::string limitText() {
    // The last entry gives its length, 10, because a plain literal would stop at the NUL in the
    // middle.
    static const std::vector<std::string> texts = {"",
                                                   "x",
                                                   "\xff\xfe",
                                                   "a\x80z",
                                                   "\xed\xa0\x80",
                                                   "علی",
                                                   "13/45/2025 99:99:99",
                                                   "01/01/2026 00:00:00",
                                                   "12/31/9999 23:59:59",
                                                   "02/30/2026 25:61:61",
                                                   "-1",
                                                   "0",
                                                   "99999999999999999999",
                                                   "1767225600",
                                                   "-9223372036854775808",
                                                   "1e309",
                                                   "Rostam-01",
                                                   "NaN",
                                                   std::string("nul\0inside", 10)};
    // The chances apply one after the other: 3% long texts of up to 200,000 bytes, then 20% of the
    // remaining 97% (about 19%) decimal numbers, and otherwise an entry of the list.
    if (chance(0.03)) return std::string(static_cast<std::size_t>(between(1, 200'000)), 'z');
    if (chance(0.2)) return std::to_string(between(0, 2'000'000'000));
    return pick(texts);
  }

  // Appends a row whose kind and literal agree with each other, even when they disagree with the
  // key. The cast relies on `KeyType` numbering its values like `Row::kind`: 0 int, 1 float, 2
  // text. Outside that range no literal would be set and the INSERT would not parse. The
  // one-in-ten redraw can hit the key's own type again, so roughly one row in fifteen has a wrong
  // type.
  void add(StartCase& c, const std::string& key, KeyType type) {
    Row r{key, false, 0, ""};
    // Now and then a value of another type than the key's.
    int t = chance(0.1) ? between(0, 2) : static_cast<int>(type);
    r.kind = t;
    if (t == 0) r.sqlValue = std::to_string(limitInt());
    if (t == 1) r.sqlValue = sqlReal(limitFloat());
    if (t == 2) r.sqlValue = sqlText(limitText());
    c.rows.push_back(std::move(r));
  }

  void makeState(StartCase& c) {
    if (chance(0.05)) {
      // A damaged file has no rows, so nothing after this applies; `writeState` checks the flag
      // before it opens a database.
      c.damaged = true;
      return;
    }
    static const std::vector<std::string> keys = knownKeys();
    // Zero rows don't always mean an empty store, since the blocks below may still add some. Keys
    // are drawn with repetition, so fewer than `count` may end up in the file.
    int count = chance(0.15) ? 0 : between(1, 40);
    for (int i = 0; i < count; ++i) {
      const std::string& key = pick(keys);
      // A key without a known stored type is treated as text.
      add(c, key, vandrel::game::storedKeyType(key).value_or(KeyType::Text));
    }
    // Half the states are a player's own: ball count and best level with their true tags.
    if (chance(0.5)) {
      // The best level is half the time a plain value from 0 to 80, so that not every such state
      // sits at an extreme.
      std::int32_t balls = limitInt(), best = chance(0.5) ? between(0, 80) : limitInt();
      // The offset used when this start has no override. The loop below keeps the last match, the
      // same one that survives in the child's environment.
      std::int32_t offset = 7919;
      for (auto& [name, value] : c.env)
        if (name == "VANDREL_SETTING_INTEGRITY_OFFSET")
          offset = static_cast<std::int32_t>(std::atoll(value.c_str()));
      // These rows go in after the random ones, so in the constrained table they replace any
      // earlier rows for the same four keys and each value stays paired with its tag.
      c.rows.push_back({"Balls", false, 0, std::to_string(balls)});
      c.rows.push_back({"encod1", false, 2, sqlText(vandrel::game::integrityTag(balls, offset))});
      c.rows.push_back({"BestLevel", false, 0, std::to_string(best)});
      c.rows.push_back({"encod2", false, 2, sqlText(vandrel::game::integrityTag(best, offset))});
    }
    // These rows go with the loose table: its key column accepts NULL, which the constrained one
    // refuses. The other two carry a kind outside 0 to 2, and a blob labelled as text.
    if (chance(0.1)) {
      c.foreignTable = true;
      c.rows.push_back({"", true, 0, "1"});
      c.rows.push_back({"Odd", false, between(3, 99), "1"});
      c.rows.push_back({"Blob", false, 2, "x'00ff'"});
    }
  }

  // Makes a text for one setting, fitting its rule in some draws and breaking it in others, so
  // both the refusal of bad overrides and the code behind good ones get exercised.
  std::string settingValue(const vandrel::base::SettingRule& rule) {
    using T = vandrel::base::SettingType;
    static const std::vector<std::string> numbers = {"-5",
                                                     "0",
                                                     "1",
                                                     "20",
                                                     "2147483648",
                                                     "-2147483649",
                                                     "1e5",
                                                     "1e308",
                                                     "inf",
                                                     "nan",
                                                     "-inf",
                                                     "1.5",
                                                     "abc",
                                                     "",
                                                     "60",
                                                     "61",
                                                     "0.0001",
                                                     "1e1",
                                                     "3e1",
                                                     "-0",
                                                     "10000",
                                                     "10001",
                                                     "9223372036854775808",
                                                     " 5",
                                                     "0x10"};
    static const std::vector<std::string> texts = {"",    "x",   "\xff\xfe", "بازی", std::string(10'000, 'y'),
                                                   "a,b", "0.9", "2.0"};
    switch (rule.type) {
      case T::Integer:
      case T::Number:
        // Half of them within the range, to reach what the value then drives.
        if (chance(0.5)) {
          // The range is cut to a million either way so that a rule with huge or open bounds still
          // gives a usable distribution. A rule from 0 to 1e9 would draw from 0 to 1e6.
          double v = std::uniform_real_distribution<double>(std::max(rule.min, -1e6),
                                                            std::min(rule.max, 1e6))(random_);
          return std::to_string(rule.type == T::Integer ? std::llround(v) : v);
        }
        return pick(numbers);
      case T::Choice: {
        // The rule lists its choices in one string separated by `|`, so `a|b` gives two entries.
        // At least one is needed for `pick`.
        std::vector<std::string> choices;
        std::stringstream in(rule.choices);
        for (std::string c; std::getline(in, c, '|');) choices.push_back(c);
        return chance(0.85) ? pick(choices) : pick(texts);
      }
      case T::Url:
        return pick(
            std::vector<std::string>{"https://x/", "http://127.0.0.1:1/", "ftp://x/", "", "https://\xff/"});
      case T::Flag:
        return pick(std::vector<std::string>{"true", "false", "1", ""});
      default:
        return pick(texts);
    }
  }

  void makeSettings(StartCase& c) {
    auto rules = vandrel::base::settingRules();
    // Pointers into `rules`, valid only while that local is in scope.
    std::vector<const vandrel::base::SettingRule*> interesting;
    for (const auto& rule : rules)
      if (rule.key.rfind("startup.", 0) == 0 || rule.key.rfind("device.", 0) == 0 ||
          rule.key == "store.flavour" || rule.key == "integrity.offset" || rule.key == "app.version")
        interesting.push_back(&rule);
    // Half the starts have no setting override, which leaves the stored state as the main
    // influence.
    int count = chance(0.5) ? 0 : between(1, 3);
    for (int i = 0; i < count; ++i) {
      // Four in five draws favour settings that bear on start-up; the fifth may take any rule,
      // those included. The same rule can come up twice, and then the later value wins both in
      // `launch` and in the reproducer.
      const auto& rule = chance(0.8) ? *pick(interesting)
                                     : rules[static_cast<std::size_t>(between(0, int(rules.size()) - 1))];
      c.env.emplace_back(vandrel::base::Settings::environmentName(rule.key), settingValue(rule));
      if (rule.key == "startup.scene_load_timer") c.seconds = 70;  // up to 60 s is a valid wait
    }
    if (chance(0.3))
      c.env.emplace_back(
          "TZ", pick(std::vector<std::string>{"UTC", "Asia/Tehran", "America/New_York", "Bad/Zone"}));
  }

  // The only source of randomness for a case; it is never reseeded.
  std::mt19937 random_;
};

// ---- one run -------------------------------------------------------------------------------

bool writeState(const StartCase& c, const fs::path& file) {
  // 8192 bytes of one letter lack SQLite's file header, so opening them as a database fails.
  if (c.damaged) {
    std::ofstream(file, std::ios::binary) << std::string(8192, 'Z');
    return true;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return false;
  // The loose variant has no primary key, so `INSERT OR REPLACE` finds nothing to replace there
  // and repeated keys stay as separate rows.
  std::string sql = c.foreignTable
                        ? "CREATE TABLE prefs (key, kind, value);"
                        : "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);";
  // One transaction spares a disk sync for each row. `sqlite3_exec` stops at the first failing
  // statement, so COMMIT is then not reached and closing rolls the rows back, leaving just the
  // table.
  sql += "BEGIN;";
  for (const Row& r : c.rows)
    sql += "INSERT OR REPLACE INTO prefs VALUES (" + (r.nullKey ? std::string("NULL") : sqlText(r.key)) +
           ", " + std::to_string(r.kind) + ", " + r.sqlValue + ");";
  sql += "COMMIT;";
  bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

// Single quotes keep the shell from expanding anything. A quote inside the text closes the string,
// adds an escaped quote and opens it again: `it's` becomes `'it'\''s'`.
std::string shellQuoted(const std::string& s) {
  std::string out = "'";
  for (char ch : s) out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return out + "'";
}

// Shared by `launch` and `writeReproducer`, so the script can't drift from the real start. Only
// `folder` differs: the run's folder for the child, `.` for the script.
std::vector<std::string> argumentsOf(const StartCase& c, const fs::path& folder, unsigned seed) {
  std::vector<std::string> args = {"--headless",
                                   "--data-dir",
                                   (folder / "data").string(),
                                   "--seconds",
                                   std::to_string(c.seconds),
                                   "--report",
                                   (folder / "report.json").string(),
                                   "--seed",
                                   std::to_string(seed)};
  if (c.autoplay) args.push_back("--autoplay");
  return args;
}

// `binary` must be absolute, since the script first changes into its own folder. Its other paths
// are relative to that folder, so it can be moved as a whole.
void writeReproducer(const StartCase& c, const fs::path& folder, const fs::path& binary, unsigned seed) {
  std::ofstream sh(folder / "repro.sh");
  // The data folder is rebuilt on each use because the game may have changed it. `prefs.db.start`
  // is absent for a start without stored state, hence the test before copying.
  sh << "#!/bin/sh\n# Runs this start again from the stored state it began with.\ncd \"$(dirname \"$0\")\"\n"
     << "rm -rf data && mkdir data\n[ -f prefs.db.start ] && cp prefs.db.start data/prefs.db\n";
  for (const auto& [name, value] : c.env) sh << "export " << name << "=" << shellQuoted(value) << "\n";
  sh << shellQuoted(binary.string());
  for (const std::string& a : argumentsOf(c, ".", seed)) sh << " " << shellQuoted(a);
  sh << "\n";
  fs::permissions(folder / "repro.sh", fs::perms::owner_all | fs::perms::group_read, fs::perm_options::add);
}

// A child that has been started and not yet reaped. The case is kept so that a finding can be
// matched with its traits afterwards.
struct Running {
  pid_t pid;
  int index;
  StartCase startCase;
  fs::path folder;
  std::chrono::steady_clock::time_point deadline;
  // Set when the harness kills the child, so the kill is sent once and `judge` can tell a hang
  // from a crash.
  bool timedOut = false;
};

// Searches the binary for the name of AddressSanitizer's start-up function. A file that can't be
// opened counts as built without it.
bool builtWithAddressSanitizer(const fs::path& binary) {
  std::ifstream in(binary, std::ios::binary);
  std::string chunk(1 << 20, '\0');
  const std::string marker = "__asan_init";
  std::string carry;
  // The last read usually comes up short and sets the fail state, yet `gcount` still reports its
  // bytes; the loop ends when nothing more was read.
  while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
    std::string window = carry + chunk.substr(0, static_cast<std::size_t>(in.gcount()));
    if (window.find(marker) != std::string::npos) return true;
    // Keeps the last 11 bytes, the marker's length, so a marker split between chunks (`__asan` at
    // the end of one, `_init` at the start of the next) is still found. The `min` covers a window
    // shorter than that.
    carry = window.substr(window.size() - std::min(window.size(), marker.size()));
  }
  return false;
}

// Only the parent returns from here. The child sets itself up and becomes the game, or leaves
// through `_exit`.
pid_t launch(const StartCase& c, const fs::path& folder, const fs::path& binary, unsigned seed,
             bool limitMemory) {
  std::vector<std::string> args = argumentsOf(c, folder, seed);
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (limitMemory) {
    // 4 GiB for both the soft and the hard limit. Limits survive `execv`, so a runaway allocation
    // fails inside the game instead of draining the machine.
    rlimit memory{4ull << 30, 4ull << 30};
    ::setrlimit(RLIMIT_AS, &memory);
  }
  // Both output streams share one file, so `judge` finds sanitizer reports and the game's own
  // messages in one text.
  int out = ::open((folder / "output.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::dup2(out, 1);
  ::dup2(out, 2);
  // Done after the fork, so the overrides stay in this child and don't leak into later runs.
  for (const auto& [name, value] : c.env) ::setenv(name.c_str(), value.c_str(), 1);
  std::vector<char*> argv{const_cast<char*>(binary.c_str())};
  for (std::string& a : args) argv.push_back(a.data());
  // `execv` needs the closing null pointer. If it fails, `_exit` ends the child without running
  // the exit handlers copied from the parent, and the run shows up as `exit 127`.
  argv.push_back(nullptr);
  ::execv(binary.c_str(), argv.data());
  ::_exit(127);
}

// A file that can't be opened gives an empty text, which `judge` then reports as a missing report.
std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Returns the whole line around the first match, or an empty string without one.
std::string firstLineWith(const std::string& text, const std::string& part) {
  auto at = text.find(part);
  if (at == std::string::npos) return {};
  auto start = text.rfind('\n', at);
  auto end = text.find('\n', at);
  // On the first line `start` is npos, and the unsigned arithmetic wraps so that `end - start - 1`
  // is just `end`: for `abc\n` it takes 3 characters from 0. On the last line the count is npos,
  // meaning the rest.
  return text.substr(start == std::string::npos ? 0 : start + 1,
                     end == std::string::npos ? end : end - start - 1);
}

// Takes a copy so that closing newlines can be dropped; otherwise the last line would come out
// empty.
std::string lastLine(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  auto at = text.rfind('\n');
  return at == std::string::npos ? text : text.substr(at + 1);
}

// `outcome` is tallied for every run, while a non-empty `signature` alone makes the run a finding.
struct Verdict {
  std::string outcome;    // what kind of end
  std::string signature;  // empty when the run ended as intended
};

// How the run ended, and for a finding the signature that groups it with its like.
Verdict judge(int status, bool timedOut, const fs::path& folder) {
  // The checks go from most to least specific. Sanitizer reports come first, because such a run
  // may also end with an error code or a signal that says less.
  const std::string output = readText(folder / "output.txt");
  // UBSan names the place ("file:line:col: runtime error: what"); ASan's headline and the first
  // frame in the game's own code do.
  if (std::string line = firstLineWith(output, "runtime error:"); !line.empty()) return {"sanitizer", line};
  for (const char* marker : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer"}) {
    // The headline is cut to begin at `ERROR`, which drops the process number the sanitizer prints
    // before it.
    std::string line = firstLineWith(output, marker);
    if (!line.empty())
      return {"sanitizer", line.substr(line.find("ERROR")) + " at " + firstLineWith(output, "/src/")};
  }
  // Has to precede the signal check: the harness ends a hung run with SIGKILL, which would
  // otherwise read as a crash.
  if (timedOut) return {"hang", "hang: no exit within the timeout; last line: " + lastLine(output)};
  if (WIFSIGNALED(status))
    return {"crash", "crash: signal " + std::to_string(WTERMSIG(status)) + "; " +
                         firstLineWith(output, "terminate called")};
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // A refused override is a proper end, so it gets no signature. The message is required too, so
  // that another exit with code 2 is still reported.
  if (code == 2 && output.find("vandrel: setting ") != std::string::npos) return {"refused setting", ""};
  if (code != 0)
    return {"exit " + std::to_string(code),
            "exit " + std::to_string(code) + ": " + firstLineWith(output, "vandrel:")};
  // With exceptions turned off, the parser returns a discarded value for empty or malformed text
  // instead of throwing.
  nlohmann::json report = nlohmann::json::parse(readText(folder / "report.json"), nullptr, false);
  if (report.is_discarded()) return {"bad report", "the report is missing or not JSON"};
  // Ending in any scene but `Startup` counts as having got through. What follows sorts the runs
  // that stayed there, the intended reasons first.
  if (report["scene"]["name"] != "Startup") return {"played", ""};
  const std::string log = report["log"].dump();
  const std::string visible = report["visible"].dump();
  if (log.find("does not match its integrity tags") != std::string::npos) return {"start-up: tamper", ""};
  // The name is searched with its JSON quotes, so a longer name that merely contains it doesn't
  // match.
  for (const char* panel : {"UpdatePanel", "NoInternet", "CanvasLocation"})
    if (visible.find(std::string("\"") + panel + "\"") != std::string::npos)
      return {std::string("start-up: ") + panel, ""};
  // Name the loop rather than its last line, which varies with the stored texts.
  if (output.find("no scene with build index") != std::string::npos)
    return {"stuck in start-up", "stuck in start-up: " + firstLineWith(output, "no scene with build index")};
  // First and last position differ only if the message occurs at least twice. When it is absent
  // both are npos, and the check falls through.
  const std::string startLoaded = "scene Startup (0) loaded";
  if (output.find(startLoaded) != output.rfind(startLoaded))
    return {"stuck in start-up", "stuck in start-up: the start-up scene loads itself again and again"};
  // Takes the last `[error]` up to the end of its line. Without one, `rfind` gives npos, `min`
  // turns that into the text's length, and the empty result makes the last output line stand in.
  std::string lastError =
      firstLineWith(output.substr(std::min(output.size(), output.rfind("[error]"))), "[error]");
  return {"stuck in start-up",
          "stuck in start-up; last error: " + (lastError.empty() ? lastLine(output) : lastError)};
}

// Findings that differ only in numbers (a scene index, a value) are one finding.
std::string grouped(const std::string& signature) {
  // A sanitizer's place (file:line:col) stays as it is.
  std::size_t keep = signature.find("runtime error:");
  // `a.cpp:12:5: runtime error: value 300` becomes `a.cpp:12:5: runtime error: value N`: two
  // places in the code stay two findings, two values at one place become one.
  std::string out = keep == std::string::npos ? "" : signature.substr(0, keep);
  // Each run of digits shrinks to a single `N`, whatever its length. The 240-character cap applies
  // to the shortened text and keeps long stored texts from swelling the signature.
  for (std::size_t i = out.size(); i < signature.size() && out.size() < 240; ++i) {
    if (std::isdigit(static_cast<unsigned char>(signature[i]))) {
      while (i + 1 < signature.size() && std::isdigit(static_cast<unsigned char>(signature[i + 1]))) ++i;
      out += 'N';
    } else {
      out += signature[i];
    }
  }
  return out;
}

// What in the stored state a finding goes with, where another change is expected to cover it:
// per-key ranges of stored values (a negative best level, values at the limits).
enum Trait { kNegativeBestLevel, kIntAtLimits, kFloatAtLimits, kTraits };
// Indexed by `Trait`, so the order must match the enum. A new trait goes before `kTraits`, which
// serves as the count, and needs a name here or its entry is a null pointer.
constexpr const char* kTraitNames[kTraits] = {"stored BestLevel < 0", "a stored int at the 32-bit limits",
                                              "a stored float at the limits"};

std::array<bool, kTraits> traitsOf(const StartCase& c) {
  std::map<std::string, long long> ints;  // the last row of a key is the one in the file
  std::array<bool, kTraits> traits{};
  for (const Row& r : c.rows) {
    if (r.nullKey) continue;
    if (r.kind == 0) ints[r.key] = std::atoll(r.sqlValue.c_str());
    // NULL is how `sqlReal` writes NaN, and `atof` reads `9e999` as infinity. So 1e38 counts as a
    // limit, while 1e6 does not.
    if (r.kind == 1)
      traits[kFloatAtLimits] |= r.sqlValue == "NULL" || std::fabs(std::atof(r.sqlValue.c_str())) > 1e9;
  }
  // `count` is asked first because `[]` would insert a zero for a missing key.
  traits[kNegativeBestLevel] = ints.count("BestLevel") && ints["BestLevel"] < 0;
  for (const auto& [key, v] : ints)
    traits[kIntAtLimits] |= v >= std::numeric_limits<std::int32_t>::max() - 1 ||
                            v <= std::numeric_limits<std::int32_t>::min() + 1;
  return traits;
}

Options parseArgs(int argc, char** argv) {
  Options o;
  std::error_code ec;
  // The game is looked up relative to this tool: `/b/tools/start_fuzz` leads to
  // `/b/src/app/vandrel`. With the error code, a failed lookup gives an empty path rather than an
  // exception.
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  o.binary = self.parent_path().parent_path() / "src" / "app" / "vandrel";
  // The process number keeps fuzzers running side by side out of each other's folders.
  o.out = fs::temp_directory_path() / ("vandrel-start-fuzz-" + std::to_string(::getpid()));
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Steps `i` past the value, so the loop doesn't take it for an option of its own.
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "start_fuzz: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--runs")
      o.runs = std::atoi(next().c_str());
    else if (a == "--jobs")
      o.jobs = std::max(1, std::atoi(next().c_str()));
    else if (a == "--seed")
      o.seed = static_cast<unsigned>(std::atoll(next().c_str()));
    else if (a == "--timeout")
      o.timeout = std::atof(next().c_str());
    else if (a == "--binary")
      o.binary = next();
    else if (a == "--out")
      o.out = next();
    else if (a == "--keep-all")
      o.keepAll = true;
    else {
      std::fprintf(stderr,
                   "usage: start_fuzz [--runs N] [--jobs J] [--seed S] [--timeout SECONDS] [--binary PATH] "
                   "[--out DIR] [--keep-all]\n");
      std::exit(2);
    }
  }
  return o;
}

}  // namespace

// Keeps up to `jobs` children going, polls them, and judges each as it ends. The exit status is 0
// without findings, 1 with some, and 2 for wrong usage or a missing binary.
int main(int argc, char** argv) {
  Options o = parseArgs(argc, argv);
  if (!fs::exists(o.binary)) {
    std::fprintf(stderr, "start_fuzz: no game binary at %s (use --binary)\n", o.binary.c_str());
    return 2;
  }
  fs::create_directories(o.out);
  o.limitMemory = !builtWithAddressSanitizer(o.binary);
  std::map<std::string, int> outcomes;
  struct Finding {
    int count = 0;
    fs::path first;
    std::array<int, kTraits> traits{};  // how many of its runs had each trait
  };
  std::map<std::string, Finding> findings;
  std::vector<Running> running;
  // `next` counts runs started and `done` runs judged; the difference is what `running` holds.
  int next = 0, done = 0;
  const auto started = std::chrono::steady_clock::now();

  while (done < o.runs) {
    while (next < o.runs && static_cast<int>(running.size()) < o.jobs) {
      // A run's seed depends only on its index, not on timing or `--jobs`. With `--seed 1`, run 37
      // uses seed 38, and `--seed 38 --runs 1` makes the same case.
      const unsigned seed = o.seed + static_cast<unsigned>(next);
      StartCase c = CaseMaker(seed).make();
      fs::path folder = o.out / ("run-" + std::to_string(next));
      // A reused `--out` may still hold this run's folder, whose old report could be mistaken for
      // a new one.
      fs::remove_all(folder);
      fs::create_directories(folder / "data");
      // Without rows or damage no file is written, so the game meets an empty data folder.
      if (!c.rows.empty() || c.damaged) {
        writeState(c, folder / "data" / "prefs.db");
        // Copied before the launch, as the game may alter its database while it runs.
        fs::copy_file(folder / "data" / "prefs.db", folder / "prefs.db.start");
      }
      writeReproducer(c, folder, fs::absolute(o.binary), seed);
      pid_t pid = launch(c, folder, o.binary, seed, o.limitMemory);
      // With the default timeout that is 10 seconds, or 30 for a start whose timer setting raised
      // `seconds`.
      auto limit = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(o.timeout * (c.seconds > 8 ? 3 : 1)));
      running.push_back({pid, next, std::move(c), folder, std::chrono::steady_clock::now() + limit});
      ++next;
    }
    for (auto it = running.begin(); it != running.end();) {
      int status = 0;
      // `WNOHANG` returns 0 at once for a child that is still running, so one slow run doesn't
      // hold up the others.
      pid_t r = ::waitpid(it->pid, &status, WNOHANG);
      if (r == 0) {
        if (!it->timedOut && std::chrono::steady_clock::now() > it->deadline) {
          // The killed child isn't judged here; a later sweep reaps it, which also avoids leaving
          // a zombie.
          it->timedOut = true;
          ::kill(it->pid, SIGKILL);
        }
        ++it;
        continue;
      }
      // Must come before the folder is removed, because it reads the output and the report from
      // there.
      Verdict v = judge(status, it->timedOut, it->folder);
      if (!v.signature.empty()) v.signature = grouped(v.signature);
      ++outcomes[v.outcome];
      if (!v.signature.empty()) {
        Finding& f = findings[v.signature];
        if (f.count++ == 0) f.first = it->folder;
        auto traits = traitsOf(it->startCase);
        for (int t = 0; t < kTraits; ++t) f.traits[t] += traits[t];
      }
      // Of the runs sharing a signature only the first keeps its folder, the one printed as the
      // reproducer. The empty-signature test goes first so that the lookup doesn't add an empty
      // finding to the map.
      if (!o.keepAll && (v.signature.empty() || findings[v.signature].first != it->folder))
        fs::remove_all(it->folder);
      ++done;
      it = running.erase(it);
      if (done % 500 == 0) std::fprintf(stderr, "start_fuzz: %d/%d runs\n", done, o.runs);
    }
    // A short pause between sweeps, so that polling doesn't occupy a core the games could use.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }

  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("start_fuzz: %d runs of %s in %.0f s (%d at a time), seeds %u..%u\n", o.runs, o.binary.c_str(),
              seconds, o.jobs, o.seed, o.seed + static_cast<unsigned>(o.runs) - 1);
  for (const auto& [outcome, count] : outcomes) std::printf("  %-26s %d\n", outcome.c_str(), count);
  std::printf("distinct findings: %zu\n", findings.size());
  for (const auto& [signature, f] : findings) {
    // Says how far a finding goes along with a trait: with 5 runs, a trait seen in all 5 prints
    // `all with ...`, one seen in 2 prints `2 with ...`, and one never seen is left out.
    std::string traits;
    for (int t = 0; t < kTraits; ++t)
      if (f.traits[t] > 0)
        traits += std::string(traits.empty() ? "" : ", ") +
                  (f.traits[t] == f.count ? "all" : std::to_string(f.traits[t])) + " with " + kTraitNames[t];
    std::printf("  %dx %s\n", f.count, signature.c_str());
    if (!traits.empty()) std::printf("     (%s)\n", traits.c_str());
    std::printf("     reproducer: %s\n", (f.first / "repro.sh").c_str());
  }
  return findings.empty() ? 0 : 1;
}
