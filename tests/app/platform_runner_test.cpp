// The runner with the desktop services: the store in --data-dir, settings, reachability.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "vandrel_process.hpp"

namespace fs = std::filesystem;

namespace {

using Outcome = vandrel::test::ProcessRun;

// Every test starts the binary as a separate process and checks what it leaves behind: exit
// status, console text, the JSON report and files in the data folder. The run helper does not
// clear that folder, so two runs in one test share a store. The report is read from r.json, so it
// is valid only after a run that was given that path, and a later run replaces it.
class PlatformRunnerTest : public vandrel::test::TempFolderTest {
 protected:
  // Runs the binary with the data folder in the test's own folder; `env` goes before the command.
  Outcome run(const std::string& args, const std::string& env = "") const {
    return vandrel::test::runVandrel("--headless --data-dir " + path("data") + " " + args, env);
  }
  nlohmann::json report() const { return readJson(path("r.json")); }
};

const fs::path kSettings = fs::path(VANDREL_SOURCE_DIR) / "assets" / "settings.json";

}  // namespace

TEST_F(PlatformRunnerTest, AStoredKeySurvivesIntoTheNextRun) {
  Outcome first = run("--set Balls=int:5 --set Name=text:Ali --report " + path("r.json"));
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_TRUE(fs::exists(dir_ / "data" / "prefs.db"));
  // No --set here, so both values can only come from the store the first run wrote.
  Outcome second = run("--report " + path("r.json"));
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(report()["prefs"]["Balls"], 5);
  EXPECT_EQ(report()["prefs"]["Name"], "Ali");
  EXPECT_TRUE(report()["events"].is_array());
}

TEST_F(PlatformRunnerTest, ReachabilityIsAScriptCommand) {
  Outcome r = run("--do \"reachability off; wait 0.5; reachability on\" --report " + path("r.json"));
  ASSERT_EQ(r.status, 0) << r.output;
  auto log = report()["log"].dump();
  EXPECT_NE(log.find("reachability off"), std::string::npos);
  EXPECT_NE(log.find("reachability on"), std::string::npos);
}

TEST_F(PlatformRunnerTest, ABadSettingStopsStartNamingTheKey) {
  nlohmann::json settings;
  std::ifstream(kSettings) >> settings;
  // The rest of the settings file stays intact, so the refusal can only be about this key.
  settings["integrity"]["offset"] = "not a number";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // binary reads it.
  std::ofstream(path("settings.json")) << settings.dump(2);
  Outcome fromFile = run("--settings " + path("settings.json"));
  EXPECT_NE(fromFile.status, 0);
  EXPECT_NE(fromFile.output.find("integrity.offset"), std::string::npos) << fromFile.output;

  // The variable's name maps to the dotted key: SERVER_BASE_URL after the prefix is reported as
  // server.base_url.
  Outcome fromEnv = run("", "VANDREL_SETTING_SERVER_BASE_URL='ftp://x/'");
  EXPECT_NE(fromEnv.status, 0);
  EXPECT_NE(fromEnv.output.find("server.base_url"), std::string::npos) << fromEnv.output;

  Outcome missing = run("--settings " + path("nowhere.json"));
  EXPECT_NE(missing.status, 0);
  EXPECT_NE(missing.output.find("nowhere.json"), std::string::npos) << missing.output;
}

TEST_F(PlatformRunnerTest, ADamagedStoreIsMovedAsideAndTheRunGoesOn) {
  fs::create_directories(dir_ / "data");
  // A file of 4096 x characters stands where the store belongs, so opening it has to fail.
  std::ofstream(dir_ / "data" / "prefs.db") << std::string(4096, 'x');
  Outcome r = run("--set Balls=int:2 --report " + path("r.json"));
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(report()["prefs"]["Balls"], 2);
  int aside = 0;
  // rfind with position 0 matches only at the start of the name; each match adds 1, so exactly one
  // moved file is expected.
  for (const auto& entry : fs::directory_iterator(dir_ / "data"))
    aside += entry.path().filename().string().rfind("prefs.db.damaged-", 0) == 0;
  EXPECT_EQ(aside, 1);
  EXPECT_NE(report()["log"].dump().find("damaged"), std::string::npos);
}

TEST_F(PlatformRunnerTest, ASecretFromTheEnvironmentNeverReachesTheLogOrTheData) {
  Outcome r = run("--report " + path("r.json"), "VANDREL_SETTING_REVENUE_API_KEY=k-do-not-show");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("k-do-not-show"), std::string::npos);
  std::ifstream in(path("r.json"));
  // The report is searched as raw text, not parsed, so the value would be found in any field.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}).find("k-do-not-show"), std::string::npos);
  EXPECT_NE(report()["log"].dump().find("revenue.api_key"), std::string::npos);  // named, not shown
}

// --now sets the device's clock at start: a stored challenge end a second later has not passed, one
// at that moment has. The clock then runs with the simulated frames: the first level starts (and
// says so) once the player is back online, 90 seconds later when they wait 90 seconds longer.
TEST_F(PlatformRunnerTest, TheClockStartsAtNowAndRunsWithTheFrames) {
  struct Case {
    const char* now;
    int offlineSeconds;
    bool ended;
  } cases[] = {{"2026-07-01 11:59:59", 10, false},
               {"2026-07-01 12:00:00", 10, true},
               {"2026-07-01 11:59:59", 100, false}};
  std::vector<long long> levelStarts;
  for (const Case& c : cases) {
    // The list grows by one per case, giving data-0, data-1 and data-2, so each analytics file
    // holds the events of a single run.
    const std::string data = path("data-" + std::to_string(levelStarts.size()));
    // Going offline first holds back the level start until the retry button is pressed, which
    // makes its time depend on the wait.
    const std::string script = "reachability off; wait " + std::to_string(c.offlineSeconds) +
                               "; reachability on; press NoInternetRetryBtn; wait 3";
    Outcome r = vandrel::test::runVandrel(
        "--headless --data-dir " + data + " --now \"" + c.now + "\" --do \"" + script + "\" --report " +
            path("r.json") + " --set ChallengeEndTime=text:1782900000 --set ChallengeCurrentScore=float:1234",
        "TZ=Europe/Berlin");  // the end is 12:00 in Berlin's summer time
    ASSERT_EQ(r.status, 0) << r.output;
    auto j = report();
    EXPECT_EQ(j["prefs"]["ChallengeCurrentScore"], c.ended ? 0.0 : 1234.0) << c.now;
    // The stored score 1234 appears as 1200 in the event's id, and the event is expected only when
    // the challenge has ended.
    EXPECT_EQ(j["events"].dump().find("Challenge:FinalScore:1200") != std::string::npos, c.ended) << c.now;

    std::ifstream lines(data + "/analytics.jsonl");
    std::map<std::string, long long> sentAt;
    for (std::string line; std::getline(lines, line);) {
      auto event = nlohmann::json::parse(line);
      // emplace keeps the first time seen for an id, so a repeated event does not move it.
      sentAt.emplace(event["id"].get<std::string>(), event["time"].get<long long>());
    }
    // A missing event would read as 0 here and fail the comparison.
    EXPECT_EQ(sentAt["MarketPlace:Bazaar"], c.ended ? 1782900000 : 1782899999) << "sent at the start";
    // Checked before the lookup below, which would otherwise insert a 0 and spoil the differences
    // after the loop.
    ASSERT_TRUE(sentAt.count("Start:Season 1:level 1")) << r.output;
    levelStarts.push_back(sentAt["Start:Season 1:level 1"]);
  }
  EXPECT_GT(levelStarts[0], 1782899999 + 10);
  // Both cases start at 11:59:59 and differ only in the wait, 100 - 10 = 90. Exact equality holds
  // because the clock advances with simulated frames, not with the machine's speed.
  EXPECT_EQ(levelStarts[2] - levelStarts[0], 90);
}
