// The main mode through the real binary: the start-up, the season scenes and the --autoplay bot.

#include <map>
#include <regex>

#include "vandrel_process.hpp"

namespace {

class KickRunner : public vandrel::test::TempFolderTest {
 protected:
  vandrel::test::ProcessRun run(const std::string& args) {
    return vandrel::test::runVandrel("--headless --data-dir " + path("data") + " --report " +
                                     path("report.json") + " " + args);
  }
};

}  // namespace

TEST_F(KickRunner, AutoplayPassesTheFirstMapOfSeasonOneFromAFreshInstall) {
  auto r = run("--autoplay --seconds 60");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("autoplay: level 1 passed (season 1, map 1), balls 20"), std::string::npos)
      << r.output;
  auto report = readJson(path("report.json"));
  EXPECT_GE(report["prefs"]["BestLevel"].get<int>(), 1);
  EXPECT_EQ(report["scene"]["name"], "1");
}

// Every attempt at the frontier level sends one start event; every one after the first at the same
// level followed a failure there, and each such failure cost exactly one ball.
TEST_F(KickRunner, EveryFailedFrontierAttemptCostsExactlyOneBall) {
  auto r = run("--set BestLevel=75 --set Balls=20 --autoplay --seconds 90");
  ASSERT_EQ(r.status, 0) << r.output;
  auto report = readJson(path("report.json"));
  std::map<std::string, int> starts;
  for (const auto& e : report["events"])
    if (e["kind"] == "progression" && e["id"].get<std::string>().rfind("Start:", 0) == 0) ++starts[e["id"]];
  ASSERT_FALSE(starts.empty());
  int failures = 0;
  for (auto& [id, n] : starts) failures += n - 1;
  ASSERT_GT(failures, 0) << "season 8 is hard enough that the bot fails some attempts\n" << r.output;
  int balls = report["prefs"]["Balls"].get<int>();
  // A failure at the end of the run, not yet followed by an attempt start, is not charged yet.
  EXPECT_EQ(balls, 20 - failures) << r.output;
}

TEST_F(KickRunner, TheTenthGoalLeadsThroughTheBonusLevelToTheNextSeason) {
  auto r = run("--set BestLevel=9 --set Balls=20 --autoplay --seconds 150");
  ASSERT_EQ(r.status, 0) << r.output;
  auto bonus = r.output.find("autoplay: scene Bonus");
  ASSERT_NE(bonus, std::string::npos) << r.output;
  auto rate = r.output.find("autoplay: press RateLaterBtn", bonus);
  ASSERT_NE(rate, std::string::npos) << r.output;
  EXPECT_NE(r.output.find("autoplay: scene 2", rate), std::string::npos) << r.output;
  auto report = readJson(path("report.json"));
  EXPECT_EQ(report["prefs"]["Season"], 2);
  EXPECT_GE(report["prefs"]["BestLevel"].get<int>(), 10);
}

// A steady tapper at map 3 of season 4, the frontier: every attempt ends in a crash or a missed
// shot, each costs one ball at the next start, and every start without balls at a map above 0
// opens the out-of-balls path and counts in "ZeroBall".
TEST_F(KickRunner, FailuresAtTheFrontierSpendTheBallsThenOpenTheOutOfBallsPath) {
  std::string script = "wait 3";
  for (int i = 0; i < 70; ++i) script += "; tap; wait 0.45";
  struct Case {
    int balls;
  } cases[] = {{1}, {3}};
  for (const Case& c : cases) {
    std::filesystem::remove_all(path("data"));
    auto r = run("--set BestLevel=33 --set Balls=" + std::to_string(c.balls) + " --do \"" + script + "\"");
    ASSERT_EQ(r.status, 0) << r.output;
    auto report = readJson(path("report.json"));
    EXPECT_EQ(report["scene"]["name"], "4");
    int starts = 0;
    for (const auto& e : report["events"])
      if (e["kind"] == "progression") {
        EXPECT_EQ(e["id"], "Start:Season 4:level 34");
        ++starts;
      }
    ASSERT_GE(starts, c.balls + 1) << "the script runs past the last ball";
    int failures = starts - 1;
    EXPECT_EQ(report["prefs"]["Balls"], 0);
    EXPECT_EQ(report["prefs"]["ZeroBall"], failures - c.balls + 1) << "from the start that found no balls on";
    EXPECT_EQ(report["prefs"]["BestLevel"], 33);
  }
}
