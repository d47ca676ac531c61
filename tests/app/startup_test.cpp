// The start-up sequence, through the headless runner: stored state in, report out.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/state/integrity.hpp"
#include "vandrel_process.hpp"

namespace {

// These tests run the game binary headless on a temporary data folder, preset stored values
// through `--set`, and check the JSON report written when the run ends. Runs within one test share
// the folder, so a second call to `run` continues from what the first one stored, and a test that
// needs a clean start deletes the folder first. A start that goes through ends in a season scene,
// whose name for season 1 is "1". A start that is held back is still in the scene "Startup", with
// the panel that holds it listed as visible.
constexpr int kIntegrityOffset = 7919;  // assets/settings.json
constexpr int kFirstBalls = 20;

class Startup : public vandrel::test::TempFolderTest {
 protected:
  // A headless run on this test's data folder; the report lands in `report`.
  nlohmann::json run(const std::string& args, const std::string& env = "", double seconds = 4.0) {
    // Each run writes its own numbered report, r0.json, then r1.json, so a later run can't be
    // judged by an earlier one's file.
    std::string file = path("r" + std::to_string(runs_++) + ".json");
    auto r = vandrel::test::runVandrel("--headless --data-dir " + path("data") + " --seconds " +
                                           std::to_string(seconds) + " --report " + file + " " + args,
                                       env);
    // ASSERT_EQ returns without a value and so can't be used in a function that returns JSON;
    // after a failure here the report is still read.
    EXPECT_EQ(r.status, 0) << r.output;
    return readJson(file);
  }
  // The report is const, so `operator[]` can't add a missing key: "visible" must be present.
  static bool visible(const nlohmann::json& report, const std::string& name) {
    const auto& v = report["visible"];
    return std::find(v.begin(), v.end(), name) != v.end();
  }
  static int eventsWithId(const nlohmann::json& report, const std::string& id) {
    return static_cast<int>(std::count_if(report["events"].begin(), report["events"].end(),
                                          [&](const nlohmann::json& e) { return e["id"] == id; }));
  }
  int runs_ = 0;
};

}  // namespace

TEST_F(Startup, AFreshInstallEndsInSeasonOneAtMapZero) {
  auto r = run("");
  EXPECT_EQ(r["scene"]["name"], "1");
  const auto& p = r["prefs"];
  EXPECT_EQ(p["Season"], 1);
  EXPECT_EQ(p["LoadLevelNumber"], 0);
  EXPECT_EQ(p["Balls"], kFirstBalls);
  EXPECT_EQ(p["GoldenShoes"], 5);
  // The expected tag comes from the game's own function, so this checks that the stored tag fits
  // the stored count, not how a tag is computed.
  EXPECT_EQ(p["encod1"], vandrel::game::integrityTag(kFirstBalls, kIntegrityOffset));
  EXPECT_EQ(p["encod2"], vandrel::game::integrityTag(0, kIntegrityOffset));
  for (const char* ball : {"SpecialBall01", "SpecialBall02", "SpecialBall03"}) EXPECT_EQ(p[ball], 1) << ball;
  EXPECT_EQ(p["ShopNewTest"], 1);
  EXPECT_EQ(p["MaxSeason"], 8);
  EXPECT_EQ(p["country"], "Iran");
  EXPECT_EQ(eventsWithId(r, "MarketPlace:Bazaar"), 1);

  auto again = run("");  // the store event is sent once
  EXPECT_EQ(eventsWithId(again, "MarketPlace:Bazaar"), 0);
  EXPECT_EQ(again["prefs"]["Balls"], kFirstBalls);
}

TEST_F(Startup, ABallCountEditedWithoutItsTagStopsOnTheErrorPanel) {
  // This run stores 20 balls with their tag. The next one changes only the count, so `encod1`
  // still belongs to 20 and not to 99.
  run("");
  auto r = run("--set Balls=99 --set player_id=text:guest-4711 --set FirstStart=3");
  EXPECT_EQ(r["scene"]["name"], "Startup");
  EXPECT_TRUE(visible(r, "errorpanel"));
  EXPECT_EQ(r["texts"]["username"], "guest-4711");
  EXPECT_EQ(r["prefs"]["FirstStart"], 3) << "nothing after the check runs";
  EXPECT_EQ(r["prefs"]["Balls"], 99);
}

TEST_F(Startup, APendingLostBallIsChargedOnceAndNeverBelowZero) {
  auto r = run("--set Balls=3 --set LostBall=1");
  EXPECT_EQ(r["prefs"]["Balls"], 2);
  EXPECT_EQ(r["prefs"]["encod1"], vandrel::game::integrityTag(2, kIntegrityOffset));
  EXPECT_EQ(r["prefs"]["LostBall"], 0);

  // Without this the folder would keep the tag for 2 balls, and the preset of 0 would not match
  // it.
  std::filesystem::remove_all(path("data"));
  auto empty = run("--set Balls=0 --set LostBall=1");
  EXPECT_EQ(empty["prefs"]["Balls"], 0);
  EXPECT_EQ(empty["prefs"]["LostBall"], 0);
}

TEST_F(Startup, TheSeasonAndMapFollowTheBestLevel) {
  struct Case {
    int bestLevel;
    int season;
    // Ten maps make a season: level 37 gives season 37 / 10 + 1 = 4 and map 37 % 10 = 7. Level 80
    // would open season 9, past the last one, so it goes back to season 1 at map 0.
    int map;
  } cases[] = {{37, 4, 7}, {9, 1, 9}, {10, 2, 0}, {79, 8, 9}, {80, 1, 0}};
  for (const Case& c : cases) {
    std::filesystem::remove_all(path("data"));
    auto r = run("--set BestLevel=" + std::to_string(c.bestLevel), "", 3.0);
    EXPECT_EQ(r["prefs"]["Season"], c.season) << c.bestLevel;
    EXPECT_EQ(r["prefs"]["LoadLevelNumber"], c.map) << c.bestLevel;
    EXPECT_EQ(r["scene"]["index"], c.season) << c.bestLevel;
  }
}

TEST_F(Startup, AnEndedChallengeIsClearedWithOneRoundedFinalScore) {
  // 1000000000 is a Unix time in 2001, so the challenge is long over.
  auto r =
      run("--set ChallengeEndTime=text:1000000000 --set ChallengeCurrentScore=1234.5 --set Row3=2 "
          "--set Challeng3=text:goals --set Gold=1 --set Bronz=1");
  EXPECT_EQ(eventsWithId(r, "Challenge:FinalScore:1200"), 1);
  EXPECT_EQ(r["prefs"]["ChallengeCurrentScore"], 0.0);
  EXPECT_EQ(r["prefs"]["Row3"], 0);
  EXPECT_EQ(r["prefs"]["Challeng3"], "");
  EXPECT_EQ(r["prefs"]["Gold"], 0);
  EXPECT_EQ(r["prefs"]["ChallengeEndTime"], "1000000000") << "the end time stays";

  // 4102444800 is the start of 2100 in UTC, so this challenge still runs and keeps its score and
  // rows.
  auto running = run("--set ChallengeEndTime=text:4102444800 --set ChallengeCurrentScore=50 --set Row1=4");
  EXPECT_EQ(running["prefs"]["ChallengeCurrentScore"], 50.0);
  EXPECT_EQ(running["prefs"]["Row1"], 4);

  // A damaged end time counts as ended rather than stopping the start.
  auto damaged = run("--set ChallengeEndTime=text:soon --set ChallengeCurrentScore=99 --set Row1=4");
  EXPECT_EQ(damaged["prefs"]["Row1"], 0);
  // 99 becomes 0, so the score is rounded down to a full hundred, not to the nearest one. The
  // event is sent for a zero score too.
  EXPECT_EQ(eventsWithId(damaged, "Challenge:FinalScore:0"), 1);
  EXPECT_EQ(damaged["scene"]["name"], "1");
}

TEST_F(Startup, AnEndedTournamentGivesBackItsTries) {
  auto ended = run("--set finish_timestamp=text:1000000000 --set RecordTryCount=3");
  EXPECT_EQ(ended["prefs"]["RecordTryCount"], 0);
  std::filesystem::remove_all(path("data"));
  auto running = run("--set finish_timestamp=text:4102444800 --set RecordTryCount=3");
  EXPECT_EQ(running["prefs"]["RecordTryCount"], 3);
}

TEST_F(Startup, APublishedNewerVersionAsksForTheUpdateWithoutASkipButton) {
  writeText(path("newer.json"), R"({"LastVersion": "1.5"})");
  // The environment setting points the remote config at a local file. Its 1.5 is above the running
  // version, 1.0.
  auto r = run("", "VANDREL_SETTING_ANALYTICS_REMOTE_CONFIG=" + path("newer.json"));
  EXPECT_EQ(r["scene"]["name"], "Startup");
  EXPECT_TRUE(visible(r, "UpdatePanel"));
  EXPECT_TRUE(visible(r, "UpdateBtn"));
  EXPECT_FALSE(visible(r, "DontUpdateBtn"));

  auto update = run("--do \"wait 3; press UpdateBtn\"",
                    "VANDREL_SETTING_ANALYTICS_REMOTE_CONFIG=" + path("newer.json"));
  // The event id carries the running version, not the published one.
  EXPECT_EQ(eventsWithId(update, "UpdatePanel:1.0:UpdateBtn"), 1);
  EXPECT_TRUE(visible(update, "UpdatePanel")) << "the panel stays open";

  writeText(path("same.json"), R"({"LastVersion": "1.0"})");
  auto same = run("", "VANDREL_SETTING_ANALYTICS_REMOTE_CONFIG=" + path("same.json"));
  EXPECT_EQ(same["scene"]["name"], "1");

  writeText(path("bad.json"), R"({"LastVersion": "one"})");
  auto bad = run("", "VANDREL_SETTING_ANALYTICS_REMOTE_CONFIG=" + path("bad.json"));
  EXPECT_EQ(bad["scene"]["name"], "1");
  bool logged = std::any_of(bad["log"].begin(), bad["log"].end(), [](const nlohmann::json& line) {
    // Only the fixed start of the message is matched, so the text after it may vary.
    return line.get<std::string>().find("Error parsing LastVersion from Remote Configs: ") !=
           std::string::npos;
  });
  EXPECT_TRUE(logged);
}

TEST_F(Startup, NoInternetShowsItsPanelAndTheRetryGoesOn) {
  auto offline = run("--do \"reachability off; wait 4\"");
  EXPECT_EQ(offline["scene"]["name"], "Startup");
  EXPECT_TRUE(visible(offline, "NoInternet"));
  EXPECT_EQ(offline["texts"]["NoInternetMessage"], "لطفا به اینترنت وصل شین ");

  // Reachability comes back before the button is pressed, so the retry finds a connection.
  auto retried = run("--do \"reachability off; wait 3; reachability on; press NoInternetRetryBtn; wait 2\"");
  EXPECT_EQ(retried["scene"]["name"], "1");
}

TEST_F(Startup, TheGoogleFlavourChecksTheCountryFromTheTimeZone) {
  // TZ sets the zone of the game process alone, so the result doesn't depend on the machine
  // running the test.
  auto abroad = run("", "TZ=Europe/London VANDREL_SETTING_STORE_FLAVOUR=Google");
  EXPECT_EQ(abroad["prefs"]["country"], "United Kingdom");
  EXPECT_TRUE(visible(abroad, "CanvasLocation"));
  EXPECT_EQ(abroad["scene"]["name"], "Startup");
  EXPECT_EQ(eventsWithId(abroad, "MarketPlace:Google"), 1);

  // The second case must not begin with the first one's country already stored.
  std::filesystem::remove_all(path("data"));
  auto home = run("", "TZ=Asia/Tehran VANDREL_SETTING_STORE_FLAVOUR=Google");
  EXPECT_EQ(home["prefs"]["country"], "Iran");
  EXPECT_EQ(home["scene"]["name"], "1");
}
