// The headless runner as a program: options, script, report.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "vandrel_process.hpp"

namespace {

using vandrel::test::runVandrel;
using RunResult = vandrel::test::ProcessRun;

class RunnerTest : public vandrel::test::TempFolderTest {};

}  // namespace

TEST_F(RunnerTest, ReportHasEveryFieldOfTheContract) {
  std::string report = path("r.json");
  RunResult r =
      runVandrel("--headless --data-dir " + path("data") + " --seconds 2 --report " + report +
                 " --set Balls=int:5 --set Name=text:Ali --set BestLevel=37 --set Timer=2.5 --set Token=abc");
  ASSERT_EQ(r.status, 0) << r.output;
  auto j = readJson(report);
  for (const char* field : {"scene", "prefs", "events", "visible", "texts", "log", "frames", "seconds"})
    EXPECT_TRUE(j.contains(field)) << field;
  EXPECT_EQ(j["scene"]["index"], 0);
  EXPECT_EQ(j["frames"], 120);
  EXPECT_DOUBLE_EQ(j["seconds"].get<double>(), 2.0);
  EXPECT_EQ(j["prefs"]["Balls"], 5);
  EXPECT_EQ(j["prefs"]["Name"], "Ali");
  EXPECT_EQ(j["prefs"]["BestLevel"], 37);  // known keys take their type from the key table
  EXPECT_EQ(j["prefs"]["Timer"], 2.5);
  EXPECT_EQ(j["prefs"]["Token"], "[redacted]");  // a set token is never written out
}

TEST_F(RunnerTest, ScriptTimeCountsAndSecondsIsAMinimum) {
  std::string report = path("r.json");
  RunResult r =
      runVandrel("--headless --do \"wait 1.5; tap; back; wait 0.5\" --seconds 1 --report " + report);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(readJson(report)["frames"], 90 + 1 + 1 + 30);
}

TEST_F(RunnerTest, BadInputExitsNonZeroNamingTheProblem) {
  struct Case {
    const char* args;
    const char* mentions;
  } cases[] = {
      {"--headless --bogus", "--bogus"},
      {"--headless --seconds minus", "--seconds"},
      {"--headless --do \"jump\"", "jump"},
      {"--headless --do \"wait soon\"", "wait"},
      {"--headless --set Mystery=5", "Mystery"},
      {"--headless --set Balls=int:five", "Balls"},
      {"--headless --set Timer=float:1e39", "Timer"},
      {"--headless --set Timer=float:nan", "Timer"},
      {"--headless --script /nonexistent/script.txt", "--script"},
  };
  for (const Case& c : cases) {
    RunResult r = runVandrel(c.args);
    EXPECT_NE(r.status, 0) << c.args;
    EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.args << "\n" << r.output;
  }
}

// Run lengths past one simulated year, a --script that is no file and a --now that is no time are
// refused with a clear message instead of running nothing and reporting success.
TEST_F(RunnerTest, RunLimitsAndScriptFilesAreChecked) {
  std::filesystem::create_directories(path("folder"));
  writeText(path("script.txt"), "wait 0.5\n# a comment\n\ntap\n");
  const std::string report = path("r.json");
  struct Case {
    std::string args;
    int status;
    const char* mentions;  // in the output; empty when the run succeeds
    long long frames;      // in the report, -1 when none is written
  } cases[] = {
      {"--seconds 4e7", 2, "--seconds", -1},
      {"--seconds 31536001", 2, "--seconds", -1},
      {"--seconds 1e400", 2, "--seconds", -1},
      {"--do \"wait 1; wait 1e12\"", 1, "\"wait 1e12\"", 60},
      {"--do \"wait 31536000.5\"", 1, "\"wait 31536000.5\"", 0},
      {"--script " + path("folder"), 2, "--script", -1},
      {"--now \"2026-02-30 10:00:00\"", 2, "--now", -1},
      {"--now 2026-07-01", 2, "--now", -1},
      {"--script " + path("script.txt") + " --seconds 0.1", 0, "", 31},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(report);
    RunResult r = runVandrel("--headless --data-dir " + path("data") + " --report " + report + " " + c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
    if (*c.mentions) {
      EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.args << "\n" << r.output;
    }
    if (c.frames < 0) {
      EXPECT_FALSE(std::filesystem::exists(report)) << c.args;
    } else {
      ASSERT_TRUE(std::filesystem::exists(report)) << c.args;
      EXPECT_EQ(readJson(report)["frames"], c.frames) << c.args;
    }
  }
}
