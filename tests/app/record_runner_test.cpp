// Record mode through the real binary: the three ways into a run and what each costs and gives,
// a run played by the bot to its result panel, and the best score across runs.

#include <algorithm>

#include "vandrel_process.hpp"

namespace {

class RecordRunner : public vandrel::test::TempFolderTest {
 protected:
  // A run on the test's data folder (kept between runs of one test unless `fresh`).
  nlohmann::json run(const std::string& args, const std::string& env = "", bool fresh = true) {
    if (fresh) std::filesystem::remove_all(path("data"));
    auto r = vandrel::test::runVandrel("--headless --data-dir " + path("data") + " --report " +
                                           path("report.json") + " --set Tutorial=int:2 " + args,
                                       env);
    EXPECT_EQ(r.status, 0) << r.output;
    output = r.output;
    return readJson(path("report.json"));
  }
  static bool visible(const nlohmann::json& report, const std::string& name) {
    const auto& v = report["visible"];
    return std::find(v.begin(), v.end(), name) != v.end();
  }
  static int designEvents(const nlohmann::json& report, const std::string& id) {
    int n = 0;
    for (const auto& e : report["events"])
      if (e["kind"] == "design" && e["id"] == id) ++n;
    return n;
  }
  std::string output;
};

// Start-up, then the tournament scene.
constexpr const char* kRecord = "wait 3; scene RecordMap01; wait 1; ";

TEST_F(RecordRunner, TheThreeEntriesCostAndGiveWhatTheySay) {
  struct Case {
    const char* button;
    const char* env;
    double wait;
    int ballsAfter;       // the player's own stock after the start (25 before)
    const char* counter;  // the run's spare balls
    const char* event;
  };
  for (Case c : {Case{"SelfBallsBtn", "", 1, 15, "۱۰", "Tournament:EnterMode:SelfBalls"},
                 {"FreeBallsBtn", "", 1, 25, "۳", "Tournament:EnterMode:FreeBalls"},
                 {"VideoBallsBtn", "", 20, 25, "۸", "Tournament:EnterMode:VideoBalls"},
                 {"VideoBallsBtn", "VANDREL_SETTING_ADS_LOCAL_OUTCOME=skip", 20, 25, "", ""}}) {
    auto report = run(std::string("--set Balls=int:25 --do \"") + kRecord + "press " + c.button + "; wait " +
                          std::to_string(c.wait) + "\"",
                      c.env);
    SCOPED_TRACE(std::string(c.button) + " " + c.env);
    EXPECT_EQ(report["prefs"]["Balls"], c.ballsAfter);
    if (*c.event) {
      EXPECT_TRUE(visible(report, "ShootTouch"));
      EXPECT_EQ(report["texts"]["BallsCounter"], c.counter);
      EXPECT_EQ(designEvents(report, c.event), 1);
    } else {
      // A skipped video starts nothing: the entry panel is still up.
      EXPECT_TRUE(visible(report, "startpanel"));
      EXPECT_FALSE(visible(report, "ShootTouch"));
      EXPECT_EQ(designEvents(report, "Tournament:EnterMode:VideoBalls"), 0);
    }
  }
}

TEST_F(RecordRunner, TooFewOwnBallsOpenTheNoBallPanel) {
  auto report = run(std::string("--set Balls=int:6 --do \"") + kRecord + "press SelfBallsBtn; wait 1\"");
  EXPECT_TRUE(visible(report, "NoBallPanel"));
  EXPECT_EQ(report["texts"]["BallCunterNoBallPanel"], "۶");
  EXPECT_EQ(report["prefs"]["Balls"], 6);
}

TEST_F(RecordRunner, TheBotPlaysAFreeRunToItsResultAndTheBestScoreOnlyGrows) {
  auto first = run(std::string("--do \"") + kRecord + "\" --autoplay --seconds 900");
  EXPECT_NE(output.find("autoplay: record section 1 passed"), std::string::npos) << output;
  EXPECT_NE(output.find("autoplay: record run over"), std::string::npos) << output;
  EXPECT_TRUE(visible(first, "ZeroBallsPanel"));
  EXPECT_EQ(first["prefs"]["RecordTryCount"], 1);
  const int best = first["prefs"]["RecBestScore"].get<int>();
  EXPECT_GT(best, 200);  // past the first goal
  EXPECT_EQ(designEvents(first, "Tournament:EnterMode:FreeBalls"), 1);

  // A second run on the same store starts with the best shown and, scoring little, keeps it.
  auto second = run(
      std::string("--do \"") + kRecord + "press FreeBallsBtn; wait 2; press MenuBtn; wait 0.5\"", "", false);
  EXPECT_EQ(second["prefs"]["RecBestScore"], best);
  EXPECT_TRUE(visible(second, "MainMenuPanel"));
  EXPECT_EQ(second["timeScale"], 0.0);

  // Restarting from the pause panel reloads the scene with the best score on its entry panel.
  auto third = run(std::string("--do \"") + kRecord +
                       "press FreeBallsBtn; wait 2; press MenuBtn; wait 0.5; press PauseRestartBtn; wait 1\"",
                   "", false);
  EXPECT_EQ(third["prefs"]["RecBestScore"], best);
  EXPECT_TRUE(visible(third, "startpanel"));
  EXPECT_EQ(third["timeScale"], 1.0);
}

}  // namespace
