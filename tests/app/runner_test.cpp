// The headless runner as a program: options, script, report.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>
#include <sys/wait.h>

namespace {

struct RunResult {
  int status;
  std::string output;
};

RunResult runVandrel(const std::string& args) {
  std::string cmd = std::string(VANDREL_BINARY) + " " + args + " 2>&1";
  RunResult r{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, p)) r.output += buf;
  int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("vandrel-runner-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string path(const char* name) const { return (dir_ / name).string(); }
  nlohmann::json readJson(const std::string& file) const {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
  }
  std::filesystem::path dir_;
};

}  // namespace

TEST_F(RunnerTest, ReportHasEveryFieldOfTheContract) {
  std::string report = path("r.json");
  RunResult r = runVandrel("--headless --data-dir " + path("data") + " --seconds 2 --report " + report +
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
  EXPECT_EQ(j["prefs"]["Token"], "abc");
}

TEST_F(RunnerTest, ScriptTimeCountsAndSecondsIsAMinimum) {
  std::string report = path("r.json");
  RunResult r = runVandrel("--headless --do \"wait 1.5; tap; back; wait 0.5\" --seconds 1 --report " + report);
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
      {"--headless --script /nonexistent/script.txt", "--script"},
  };
  for (const Case& c : cases) {
    RunResult r = runVandrel(c.args);
    EXPECT_NE(r.status, 0) << c.args;
    EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.args << "\n" << r.output;
  }
}
