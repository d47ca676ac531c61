// The binaries as an installed program: where the game finds its assets once moved, what a
// machine without a display hears, --version, and a --help that lists what the game accepts.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "app/display_check.hpp"
#include "app/options.hpp"
#include "vandrel_process.hpp"

namespace fs = std::filesystem;
using vandrel::test::ProcessRun;
using vandrel::test::runVandrel;

namespace {

// Starts the built programs through a shell and judges them by exit status and printed text, and
// calls the display checks and the help text in-process. The moved-binary tests link the game into
// a folder of their own, because the place of the program relative to its assets is what they
// vary. The help test pulls names out of the sources with regular expressions and looks each one
// up in the help. The standard error is merged into the output, so messages can be matched
// wherever they were printed.
ProcessRun runShell(const std::string& cmd) {
  ProcessRun r;
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, p)) r.output += buf;
  int raw = pclose(p);
  // The raw value is a wait status, not an exit code: on Linux 512 means exit code 2. A shell
  // ended by a signal has no exit code and gives -1.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

// A file that cannot be opened gives an empty string, not an error; the minimum counts in the help
// test are what catch that.
std::string readSource(const std::string& file) {
  std::ifstream in(fs::path(VANDREL_SOURCE_DIR) / file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The build folder: the ancestor of the binary that holds CMakeCache.txt.
fs::path buildFolder() {
  // Climbs from the folder of the binary: for /w/build/src/vandrel it tries /w/build/src, then
  // /w/build. The root itself is not tried, and an empty path means that no ancestor matched.
  for (fs::path dir = fs::path(VANDREL_BINARY).parent_path(); dir != dir.root_path(); dir = dir.parent_path())
    if (fs::exists(dir / "CMakeCache.txt")) return dir;
  return {};
}

// Copies made by hard links (the sanitised binary is large), in a folder inside the build
// folder so that the links stay on one file system.
class MovedBinaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run at the same time out of each other's
    // folders.
    root_ =
        buildFolder() / "test-moved" /
        (std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, and create_hard_link throws if the name is already taken
    // by an old run.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path placeBinary(const fs::path& at) {
    fs::create_directories(at.parent_path());
    // A hard link is a full name of the file in its new folder, where a symbolic link would still
    // lead back to the build folder.
    fs::create_hard_link(VANDREL_BINARY, at);
    return at;
  }
  fs::path root_;
};

}  // namespace

TEST_F(MovedBinaryTest, AMovedCloneAndAnInstalledTreeReadTheirOwnAssets) {
  const fs::path source(VANDREL_SOURCE_DIR);
  // The clone with its build folder, moved: the binary keeps its place relative to the sources.
  const fs::path clone = root_ / "moved clone";
  // The relative path is worked out from the text alone: with sources in /w, /w/build/src/vandrel
  // lands in "moved clone/build/src/vandrel".
  const fs::path binary = placeBinary(clone / fs::path(VANDREL_BINARY).lexically_relative(source));
  // Has to follow placeBinary, which creates the folders on the way to the binary; a stream cannot
  // create a missing folder.
  std::ofstream(clone / buildFolder().lexically_relative(source) / "CMakeCache.txt") << "";
  fs::copy(source / "assets", clone / "assets", fs::copy_options::recursive);
  // An install prefix.
  const fs::path prefix = root_ / "prefix";
  const fs::path installed = placeBinary(prefix / "bin" / "vandrel");
  // The recursive copy creates its target folder but not the parents of that folder, so "share"
  // must exist first.
  fs::create_directories(prefix / "share");
  fs::copy(source / "assets", prefix / "share" / "vandrel", fs::copy_options::recursive);

  for (const auto& [program, assets] :
       {std::pair{binary, clone / "assets"}, {installed, prefix / "share" / "vandrel"}}) {
    // The quotes are needed for the space in "moved clone". The data folder lies under root_, so
    // TearDown removes it too.
    auto run = runShell("'" + program.string() + "' --headless --seconds 1 --data-dir '" +
                        (root_ / "data").string() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    // A zero exit is not enough: a moved program that still read the assets of the source tree
    // would also run, so the folder it reports is compared.
    EXPECT_NE(run.output.find("assets from " + assets.string()), std::string::npos) << run.output;
  }
}

TEST_F(MovedBinaryTest, AssetsNamedWhereThereAreNoneStopWithTheFolderNamed) {
  const fs::path binary = placeBinary(root_ / "alone" / "vandrel");
  const std::string nowhere = (root_ / "nowhere").string();
  struct Case {
    std::string env, args, expected;
  };
  // The folder is never created. One case names it by environment, the other by option, and the
  // message must name the source that was used.
  for (const Case& c : {Case{"VANDREL_ASSETS='" + nowhere + "'", "", "vandrel: VANDREL_ASSETS: " + nowhere},
                        Case{"", "--assets '" + nowhere + "'", "vandrel: --assets: " + nowhere}}) {
    auto run = runShell(c.env + " '" + binary.string() + "' --headless --seconds 1 " + c.args);
    EXPECT_EQ(run.status, 2) << run.output;
    // rfind with position 0 is a starts-with test, so the message must be the very first output.
    EXPECT_EQ(run.output.rfind(c.expected + " holds no settings.json", 0), 0u) << run.output;
  }
}

TEST(WindowlessMachine, SaysWhatIsMissingAndThatHeadlessRunsWithoutADisplay) {
  struct Case {
    std::string env, missing;
  };
  std::vector<Case> cases{{"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                           "no display (DISPLAY and WAYLAND_DISPLAY are not set)"},
                          {"SDL_VIDEODRIVER=no-such-driver", "no usable video driver"}};
  // Needs a virtual X server, so the case is added where xvfb-run is installed. The override makes
  // Mesa report OpenGL 3.0, below the 3.3 asked for.
  if (runShell("command -v xvfb-run").status == 0)
    cases.push_back({"MESA_GL_VERSION_OVERRIDE=3.0 xvfb-run -a", "no OpenGL 3.3 core context"});
  const std::string data =
      (fs::temp_directory_path() / ("vandrel-windowless-" + std::to_string(::getpid()))).string();
  for (const Case& c : cases) {
    auto run = runVandrel("--seconds 1 --data-dir " + data, c.env);
    EXPECT_EQ(run.status, 1) << c.env << "\n" << run.output;
    std::smatch line;
    // Cuts the one line out of whatever else was printed. It is an ASSERT because the checks below
    // need a match to look at.
    ASSERT_TRUE(std::regex_search(run.output, line, std::regex("vandrel: cannot open a window: [^\n]*")))
        << c.env << "\n"
        << run.output;
    EXPECT_EQ(line.str().rfind("vandrel: cannot open a window: " + c.missing, 0), 0u) << line.str();
    EXPECT_TRUE(line.str().ends_with("; --headless runs without a display")) << line.str();
  }
  fs::remove_all(data);
}

TEST(WindowlessMachine, TheOffscreenDriverOnlyWhenNamed) {
  using vandrel::app::checkChosenDriver;
  using vandrel::app::checkDisplayEnvironment;
  struct Case {
    const char* driver;
    const char* asked;
    bool usable;
  };
  // The asked value is a comma-separated list compared by whole names: "x11,offscreen" allows
  // offscreen, "offscreenx" does not.
  for (const Case& c : {Case{"x11", "", true}, Case{"wayland", "", true}, Case{"offscreen", "", false},
                        Case{"dummy", "", false}, Case{"offscreen", "offscreen", true},
                        Case{"offscreen", "x11,offscreen", true}, Case{"offscreen", "offscreenx", false}}) {
    EXPECT_EQ(checkChosenDriver(c.driver, {c.asked, ":0", ""}).ok(), c.usable)
        << c.driver << " asked " << c.asked;
  }
  EXPECT_FALSE(checkDisplayEnvironment({"", "", ""}).ok());
  EXPECT_TRUE(checkDisplayEnvironment({"", "", "wayland-0"}).ok());
  EXPECT_TRUE(checkDisplayEnvironment({"kmsdrm", "", ""}).ok());  // a named driver needs no display
}

TEST(Version, BothBinariesPrintTheProjectVersionAndExitZero) {
  for (const auto& [binary, name] :
       {std::pair{VANDREL_BINARY, "vandrel"}, {VANDREL_SERVER_BINARY, "vandrel-server"}}) {
    auto run = runShell(std::string(binary) + " --version");
    EXPECT_EQ(run.status, 0) << run.output;
    // The commit part is optional: both "vandrel 1.2.3" and "vandrel 1.2.3 (commit 0123456789ab)"
    // pass. The space after the name keeps "vandrel-server" from passing as "vandrel".
    EXPECT_TRUE(std::regex_search(
        run.output,
        std::regex(std::string("^") + name + " [0-9]+\\.[0-9]+\\.[0-9]+( \\(commit [0-9a-f]{12}\\))?\n")))
        << run.output;
  }
}

// Every option the parser takes and every script command is in the help, so neither drifts.
TEST(Help, ListsEveryOptionAndScriptCommandTheGameAccepts) {
  const std::string help = vandrel::app::usageText();
  std::set<std::string> options;
  const std::string parser = readSource("src/app/options.cpp");
  // Depends on how the parser is written: a comparison such as a == "--seconds" yields --seconds.
  // An option compared in another form is not seen here.
  const std::regex option("a == \"(--?[a-z-]+)\"");
  for (auto it = std::sregex_iterator(parser.begin(), parser.end(), option); it != std::sregex_iterator();
       ++it)
    options.insert((*it)[1]);
  // Guards the loop below, which would pass without checking a thing if the pattern stopped
  // matching.
  EXPECT_GT(options.size(), 15u);
  for (const auto& name : options)
    EXPECT_TRUE(help.find(name + " ") != std::string::npos || help.find(name + ",") != std::string::npos)
        << name;

  const std::string script = readSource("src/app/script.cpp");
  const std::regex verb("verb == \"([a-z]+)\"");
  int verbs = 0;
  // The line break and two spaces before the verb require a help entry of its own, not a mention
  // inside a sentence. Repeated comparisons of one verb count again in verbs.
  for (auto it = std::sregex_iterator(script.begin(), script.end(), verb); it != std::sregex_iterator();
       ++it, ++verbs)
    EXPECT_NE(help.find("\n  " + (*it)[1].str() + " "), std::string::npos) << (*it)[1];
  EXPECT_GE(verbs, 7);
  for (const char* part :
       {"Escape", "prefs.db", "vandrel.log", "VANDREL_SETTING_", "VANDREL_ASSETS", "Exit status"})
    EXPECT_NE(help.find(part), std::string::npos) << part;
}
