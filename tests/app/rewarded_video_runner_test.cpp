// The rewarded videos through the real binary and the local ad networks: the out-of-balls video
// and its cool-down, a video that is skipped or never answered, the start-again and skip offers,
// and the bot that takes a video when its balls run out.

#include <algorithm>

#include "game/ads/ad_admin.hpp"
#include "game/state/integrity.hpp"
#include "vandrel_process.hpp"

namespace {

// Starts the headless game with chosen prefs, script and ad settings, then checks the balls, tags,
// panels and events in its report. Most scripts share one beginning that ends 5.5 seconds into the
// run, and the clock and time-out checks count from there. Ad behaviour is steered through
// environment settings, so the same button press can end in a reward, a skip, a failure or
// silence. Expected tags are computed with the game's own function, which makes this offset part
// of the expectation: it must equal the one the game uses.
constexpr int kIntegrityOffset = 7919;  // assets/settings.json
// Mid-season without balls: the out-of-balls panel comes up when the greeting menu's play closes.
constexpr const char* kMidSeasonWithoutBalls =
    "--set BestLevel=int:3 --set LoadLevelNumber=int:3 --set Balls=int:0 ";
// Level 13 is season 2, map 3: ten levels for the first season plus three. There is no space at
// the end, as nothing is appended to it; run() puts its own before --do.
constexpr const char* kSeasonTwoWithoutBalls =
    "--set BestLevel=int:13 --set Season=int:2 --set LoadLevelNumber=int:3 --set Balls=int:0";
// Ends with a separator so that the next command can follow directly.
constexpr const char* kToThePanel = "wait 5; press PlayBtn; wait 0.5; ";
// A fixed start time makes the end of a cool-down something that can be worked out beforehand.
constexpr const char* kNoon = "--now \"2026-07-01 12:00:00\" ";

class RewardedVideoRunner : public vandrel::test::TempFolderTest {
 protected:
  // Clears the data folder, so the prefs given in args are the whole starting state. Unlike the
  // scripts of the other canvas tests, the script here comes without quotes. The status is 1 where
  // a script step is meant to be refused; the report is read in that case too.
  nlohmann::json run(const std::string& args, const std::string& script, const std::string& env = "",
                     int status = 0) {
    std::filesystem::remove_all(path("data"));
    auto r = vandrel::test::runVandrel("--headless --data-dir " + path("data") + " --report " +
                                           path("report.json") + " --set Tutorial=int:2 " + args +
                                           " --do \"" + script + "\"",
                                       env);
    EXPECT_EQ(r.status, status) << r.output;
    output = r.output;
    return readJson(path("report.json"));
  }
  static bool visible(const nlohmann::json& report, const std::string& name) {
    const auto& v = report["visible"];
    return std::find(v.begin(), v.end(), name) != v.end();
  }
  // Keeps the order of the events, so comparing with a full list also proves that no other event
  // of that kind was sent.
  static std::vector<std::string> ids(const nlohmann::json& report, const std::string& kind) {
    std::vector<std::string> out;
    for (const auto& e : report["events"])
      if (e["kind"] == kind) out.push_back(e["id"]);
    return out;
  }
  std::string output;
};

}  // namespace

TEST_F(RewardedVideoRunner, WithoutTheInternetTheVideoButtonShowsOnlyTheNoInternetPanel) {
  // There is no wait between losing the connection and the press, so the press meets a connection
  // that has only just gone.
  auto r = run(kMidSeasonWithoutBalls,
               std::string(kToThePanel) + "reachability off; press ZeroBallVideoBtn; wait 1");
  EXPECT_TRUE(visible(r, "NoInternetPanel"));
  EXPECT_FALSE(visible(r, "VideoLoadingPanel"));
  EXPECT_FALSE(visible(r, "AdVideoCanvas"));
  // Not even a request was sent, which sets this apart from a video that was asked for and failed.
  EXPECT_TRUE(ids(r, "ad").empty());
  EXPECT_EQ(r["prefs"]["Balls"], 0);
}

TEST_F(RewardedVideoRunner, ACompletedVideoLeavesExactlyTenTaggedBallsAndTheTenthStartsAnHourOfCoolDown) {
  // Nine videos are already counted, so this one is the tenth. Three seconds after the press it is
  // still playing.
  auto r = run(std::string(kMidSeasonWithoutBalls) + kNoon + "--set ShowAdsCount=int:9",
               std::string(kToThePanel) + "press ZeroBallVideoBtn; wait 3");
  EXPECT_TRUE(visible(r, "AdVideoCanvas")) << "the video plays in the game's own window";
  EXPECT_TRUE(visible(r, "AdClipBall"));
  EXPECT_FALSE(visible(r, "AdVideoCloseBtn")) << "not closable yet";
  EXPECT_EQ(r["texts"]["AdClipReward"], "جایزه: ۱۰ توپ");

  // The same start again, now with time for the video to finish.
  r = run(std::string(kMidSeasonWithoutBalls) + kNoon + "--set ShowAdsCount=int:9",
          std::string(kToThePanel) + "press ZeroBallVideoBtn; wait 20");
  EXPECT_EQ(r["prefs"]["Balls"], 10);
  // The tag has to be renewed together with the balls; a tag still made for 0 would not match.
  EXPECT_EQ(r["prefs"]["encod1"], vandrel::game::integrityTag(10, kIntegrityOffset));
  EXPECT_EQ(r["prefs"]["ShowAdsCount"], 9);
  // Completed about 23 s into the run: the cool-down ends an hour after that.
  std::string next = r["prefs"]["NextR"];
  // Comparing text works here because the fields have fixed widths and the date is the same, so
  // text order is time order.
  EXPECT_GE(next, "07/01/2026 13:00:15") << next;
  EXPECT_LE(next, "07/01/2026 13:00:30") << next;
  EXPECT_FALSE(visible(r, "ZeroBallsPanel"));
  EXPECT_FALSE(visible(r, "VideoLoadingPanel"));
  // One request, one showing and one reward, in that order; a reward paid twice would show as a
  // fourth entry.
  EXPECT_EQ(ids(r, "ad"), (std::vector<std::string>{"Request:RewardedVideo:first:BallNew",
                                                    "Show:RewardedVideo:first:BallNew",
                                                    "RewardReceived:RewardedVideo:first:BallNew"}));
  EXPECT_EQ(ids(r, "revenue"), std::vector<std::string>{"USD"});
}

TEST_F(RewardedVideoRunner, DuringTheCoolDownTheClockShowsAndAtItsEndTheKeysGoAndTheVideoReturns) {
  const std::string coolDown = std::string(kMidSeasonWithoutBalls) + kNoon + "--set ShowAdsCount=int:9 ";
  // The run is expected to end with status 1, because the script presses a button that is locked
  // during the cool-down.
  auto r = run(coolDown + "--set 'NextR=text:07/01/2026 13:00:00'",
               std::string(kToThePanel) + "press ZeroBallVideoBtn", "", 1);
  EXPECT_NE(output.find("ZeroBallVideoBtn is not interactable"), std::string::npos) << output;
  // The panel is reached 5.5 seconds after noon. The clock counts whole seconds, so 12:00:05
  // leaves 59 minutes and 55 seconds until 13:00:00. The parts are not padded with zeros.
  EXPECT_EQ(r["texts"]["ZeroBallTimer"], "۰:۵۹:۵۵");
  EXPECT_FALSE(visible(r, "ZeroBallVideoImageBall"));

  // The end at 12:00:06: still there at 12:00:06, gone at the first frame of 12:00:07.
  r = run(coolDown + "--set 'NextR=text:07/01/2026 12:00:06'", std::string(kToThePanel) + "wait 0.9");
  // 5.5 + 0.9 seconds is 12:00:06, the very second of the end: nothing is left, yet the cool-down
  // still holds.
  EXPECT_EQ(r["texts"]["ZeroBallTimer"], "۰:۰:۰");
  EXPECT_EQ(r["prefs"]["ShowAdsCount"], 9);
  // 5.5 + 1.6 seconds is 12:00:07, one second past the end. The press doubles as a check, since a
  // locked button would end the run with status 1.
  r = run(coolDown + "--set 'NextR=text:07/01/2026 12:00:06'",
          std::string(kToThePanel) + "wait 1.6; press ZeroBallVideoBtn");
  // The keys are removed, not set to zero, so the count of videos starts afresh as well.
  EXPECT_FALSE(r["prefs"].contains("NextR"));
  EXPECT_FALSE(r["prefs"].contains("ShowAdsCount"));
  EXPECT_TRUE(visible(r, "ZeroBallVideoImageBall"));
  EXPECT_FALSE(visible(r, "ZeroBallTimer"));
}

TEST_F(RewardedVideoRunner, AVideoClosedEarlySkippedOrNeverAnsweredGrantsNothingAndHidesTheLoadingPanel) {
  struct Case {
    const char* what;
    std::string env, script;
  };
  // The waits fit the endings: the player closes the video after 8 seconds, as the button is not
  // there at 3, and the silent network is given 3.1 seconds against a time-out of 3.
  const std::vector<Case> cases = {
      {"closed by the player", "", "press ZeroBallVideoBtn; wait 8; press AdVideoCloseBtn; wait 1"},
      {"skipped by the network", "VANDREL_SETTING_ADS_LOCAL_OUTCOME=skip", "press ZeroBallVideoBtn; wait 10"},
      {"no fill", "VANDREL_SETTING_ADS_LOCAL_FILL=no", "press ZeroBallVideoBtn; wait 3"},
      {"failed to play", "VANDREL_SETTING_ADS_LOCAL_OUTCOME=fail", "press ZeroBallVideoBtn; wait 3"},
      {"never answered",
       "VANDREL_SETTING_ADS_LOCAL_OUTCOME=silent VANDREL_SETTING_ADS_REQUEST_TIMEOUT_SECONDS=3",
       "press ZeroBallVideoBtn; wait 3.1"},
  };
  for (const Case& c : cases) {
    auto r = run(kMidSeasonWithoutBalls, kToThePanel + c.script, c.env);
    EXPECT_EQ(r["prefs"]["Balls"], 0) << c.what;
    EXPECT_FALSE(visible(r, "VideoLoadingPanel")) << c.what;
    EXPECT_FALSE(visible(r, "AdVideoCanvas")) << c.what;
    // The panel must survive each failure, or the player would be left without balls and without a
    // way to get some.
    EXPECT_TRUE(visible(r, "ZeroBallsPanel")) << c.what << ": the offer stays";
    EXPECT_TRUE(ids(r, "revenue").empty()) << c.what;
  }
  // Before its time-out a request that gets no answer keeps the loading panel up.
  auto r = run(kMidSeasonWithoutBalls, std::string(kToThePanel) + "press ZeroBallVideoBtn; wait 2.8",
               "VANDREL_SETTING_ADS_LOCAL_OUTCOME=silent VANDREL_SETTING_ADS_REQUEST_TIMEOUT_SECONDS=3");
  // At 2.8 seconds the time-out of 3 has not passed. Together with the 3.1 seconds above this pins
  // the moment from both sides.
  EXPECT_TRUE(visible(r, "VideoLoadingPanel"));
}

TEST_F(RewardedVideoRunner, TheStartAgainOfferGivesTheSeasonsBallsByVideoOrAtOnceForTheNewVariant) {
  // Level 10 with map 0 is the first map of season 2, where the start-again offer takes the place
  // of the usual video button.
  const std::string firstMap =
      "--set Balls=int:0 --set Season=int:2 --set BestLevel=int:10 --set LoadLevelNumber=int:0 ";
  auto r = run(firstMap, std::string(kToThePanel) + "wait 0.1");
  EXPECT_TRUE(visible(r, "StartVideoBtn"));
  EXPECT_FALSE(visible(r, "ZeroBallVideoBtn"));
  // Both amounts are on show: ۱۲ is the 12 balls for watching, ۵ the 5 balls without a video.
  EXPECT_EQ(r["texts"]["StartVideoNum"], "۱۲");
  EXPECT_EQ(r["texts"]["StartDefaultNum"], "۵");

  r = run(firstMap, std::string(kToThePanel) + "press StartVideoBtn; wait 20");
  EXPECT_EQ(r["prefs"]["Balls"], 12);
  EXPECT_EQ(r["prefs"]["encod1"], vandrel::game::integrityTag(12, kIntegrityOffset));
  EXPECT_FALSE(visible(r, "ZeroBallsPanel"));

  // Stops as soon as the shared beginning is over: the 5 balls must be there without a press on an
  // offer.
  r = run(firstMap + "--set AbTest=text:New", std::string(kToThePanel));
  EXPECT_EQ(r["prefs"]["Balls"], 5);
  EXPECT_FALSE(visible(r, "ZeroBallsPanel")) << "no panel at all";
  EXPECT_EQ(ids(r, "design"), (std::vector<std::string>{"MarketPlace:Bazaar", "Start_Again-02:No_Video"}));
}

TEST_F(RewardedVideoRunner, TheSkipSpendsAGoldenShoeToPassTheLevelOrWithoutOneGoesToTheShopAndBack) {
  // Level 35 is season 4, map 5. The loss count is set in advance so that the skip button can be
  // pressed without losing ten times first.
  const std::string losing =
      "--set BestLevel=int:35 --set Season=int:4 --set LoadLevelNumber=int:5 --set Balls=int:5 --set "
      "LossCountSkip=int:10 ";
  auto r =
      run(losing + "--set GoldenShoes=int:1", "wait 5; press PlayBtn; wait 1; press SkipLevelBtn; wait 3");
  EXPECT_EQ(r["prefs"]["GoldenShoes"], 0);
  // One shoe buys one level, 35 to 36.
  EXPECT_EQ(r["prefs"]["BestLevel"], 36);
  EXPECT_FALSE(visible(r, "SkipPanel"));

  r = run(losing + "--set GoldenShoes=int:0", "wait 5; press PlayBtn; wait 1; press SkipLevelBtn; wait 0.5");
  EXPECT_TRUE(visible(r, "ShopPanel"));
  EXPECT_FALSE(visible(r, "SkipPanel"));
  // Repeats the trip to the shop and closes it without buying, which must lead back to the skip
  // offer.
  r = run(losing + "--set GoldenShoes=int:0",
          "wait 5; press PlayBtn; wait 1; press SkipLevelBtn; wait 0.5; press ShopPanelClose; wait 0.5");
  EXPECT_TRUE(visible(r, "SkipPanel"));
  EXPECT_FALSE(visible(r, "ShopPanel"));
  // Looking into the shop must not pass the level.
  EXPECT_EQ(r["prefs"]["BestLevel"], 35);
}

TEST_F(RewardedVideoRunner, FromAFreshInstallTheBotTakesAVideoWhenItsBallsRunOutAndPlaysOn) {
  // Calls the program directly because run() would add a script and a Tutorial value, and this
  // test wants neither. The seed keeps the bot's run repeatable, and a single first ball makes it
  // run out early.
  auto r = vandrel::test::runVandrel("--headless --seed 7 --autoplay --seconds 600 --data-dir " +
                                         path("data") + " --report " + path("report.json"),
                                     "VANDREL_SETTING_STARTUP_FIRST_BALLS=1");
  ASSERT_EQ(r.status, 0) << r.output;
  auto video = r.output.find("autoplay: press ZeroBallVideoBtn");
  ASSERT_NE(video, std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("out of balls"), std::string::npos) << r.output;
  // The search starts at the video press, so levels passed before it do not count.
  EXPECT_NE(r.output.find("passed", video), std::string::npos) << "levels passed after the video";
  auto report = readJson(path("report.json"));
  EXPECT_GT(report["prefs"]["Balls"].get<int>(), 0);
  EXPECT_FALSE(ids(report, "revenue").empty());
}

TEST_F(RewardedVideoRunner, TheShopComesBackToTheOutOfBallsPanelAndGivingUpStartsTheSeasonAgain) {
  auto r = run(kMidSeasonWithoutBalls, std::string(kToThePanel) + "press ZeroBallsShopBtn; wait 0.5");
  EXPECT_TRUE(visible(r, "ShopPanel"));
  EXPECT_FALSE(visible(r, "ZeroBallsPanel"));
  // Played from the start again with the shop closed at the end; the run above stopped while it
  // was open.
  r = run(kMidSeasonWithoutBalls,
          std::string(kToThePanel) + "press ZeroBallsShopBtn; wait 0.5; press ShopPanelClose; wait 0.5");
  EXPECT_TRUE(visible(r, "ZeroBallsPanel")) << "still without balls";
  // The panel event stands on both sides of the shop event: coming back counts as a new opening.
  EXPECT_EQ(ids(r, "design"), (std::vector<std::string>{"MarketPlace:Bazaar", "Zero Ball Panel 71",
                                                        "Zero ball Shop 71", "Zero Ball Panel 71"}));

  r = run(kSeasonTwoWithoutBalls,
          std::string(kToThePanel) + "press NoBuyBallsBtn; wait 0.5; press ConfirmYesBtn; wait 3");
  EXPECT_FALSE(visible(r, "ConfirmCard"));
  // Giving up takes level 13 back to 10, the start of season 2, not to the start of the game.
  EXPECT_EQ(r["prefs"]["BestLevel"], 10);
  // The level has a tag of its own, encod2, which must be renewed along with it just as encod1 is
  // for the balls.
  EXPECT_EQ(r["prefs"]["encod2"], vandrel::game::integrityTag(10, kIntegrityOffset));
  EXPECT_EQ(r["scene"]["name"], "2");
  EXPECT_TRUE(visible(r, "StartVideoBtn")) << "reloaded at the season's first map: the start-again offer";
}

TEST_F(RewardedVideoRunner, StartingTheSeasonAgainAsksFirstAndNoOrBackChangesNothing) {
  auto r = run(kSeasonTwoWithoutBalls, std::string(kToThePanel) + "press NoBuyBallsBtn; wait 0.5");
  EXPECT_TRUE(visible(r, "ConfirmCard"));
  EXPECT_TRUE(visible(r, "ZeroBallsPanel")) << "the offers stay under the question";
  EXPECT_EQ(r["texts"]["ConfirmCardTitle"], "از اول فصل؟");
  // Asking alone must not touch the progress; the level may change after a yes.
  EXPECT_EQ(r["prefs"]["BestLevel"], 13);

  for (const char* no : {"press ConfirmNoBtn", "back"}) {
    // The two seconds after the answer give a scene reload time to show, should one have been
    // started by mistake.
    r = run(kSeasonTwoWithoutBalls,
            std::string(kToThePanel) + "press NoBuyBallsBtn; wait 0.5; " + no + "; wait 2");
    EXPECT_FALSE(visible(r, "ConfirmCard")) << no;
    EXPECT_TRUE(visible(r, "ZeroBallsPanel")) << no << ": back at the offers";
    // One Back press closes one layer; it must not go on to open the menu behind it.
    EXPECT_FALSE(visible(r, "MainMenuPanel")) << no << ": Back is spent on the question";
    EXPECT_EQ(r["prefs"]["BestLevel"], 13) << no;
    EXPECT_EQ(r["scene"]["name"], "2") << no;
    EXPECT_EQ(r["prefs"]["LoadLevelNumber"], 3) << no;
  }
}

TEST_F(RewardedVideoRunner, AVideoThatNeverComesSaysSoOnceTheLoadingPanelGoes) {
  struct Case {
    const char* what;
    std::string env, script;
    const char* message;
  };
  // Each case is read shortly after its panel has gone: the silent one at 3.3 seconds with a
  // time-out of 3. The two endings have different messages, so the player can tell no video from
  // no answer.
  const std::vector<Case> cases = {
      {"no fill", "VANDREL_SETTING_ADS_LOCAL_FILL=no", "press ZeroBallVideoBtn; wait 2",
       vandrel::game::kNoVideoMessage},
      {"never answered",
       "VANDREL_SETTING_ADS_LOCAL_OUTCOME=silent VANDREL_SETTING_ADS_REQUEST_TIMEOUT_SECONDS=3",
       "press ZeroBallVideoBtn; wait 3.3", vandrel::game::kNoAnswerMessage},
  };
  for (const Case& c : cases) {
    auto r = run(kMidSeasonWithoutBalls, kToThePanel + c.script, c.env);
    EXPECT_FALSE(visible(r, "VideoLoadingPanel")) << c.what;
    // The default turns a missing toast into an empty text, which fails the comparison and prints
    // all texts instead of throwing.
    EXPECT_EQ(r["texts"].value("ToastText", ""), std::string(c.message)) << c.what << r["texts"].dump();
    EXPECT_TRUE(visible(r, "ZeroBallsPanel")) << c.what << ": the offer stays";
  }
  // While the request may still answer, no message.
  auto r = run(kMidSeasonWithoutBalls, std::string(kToThePanel) + "press ZeroBallVideoBtn; wait 1",
               "VANDREL_SETTING_ADS_LOCAL_FILL=no");
  // The no-fill answer takes longer than this one second but has arrived by the two seconds used
  // above, so the request is still open here.
  EXPECT_TRUE(visible(r, "VideoLoadingPanel"));
  EXPECT_FALSE(r["texts"].contains("ToastText"));
}

TEST_F(RewardedVideoRunner, ACompletedVideoSaysWhatItPaidUntilOk) {
  auto r = run(std::string(kMidSeasonWithoutBalls) + kNoon,
               std::string(kToThePanel) + "press ZeroBallVideoBtn; wait 20");
  EXPECT_TRUE(visible(r, "RewardPopup"));
  // ۱۰ is 10, the same amount that was added to the balls.
  EXPECT_EQ(r["texts"].value("RewardPopupText", ""), "۱۰ توپ گرفتی!");
  r = run(std::string(kMidSeasonWithoutBalls) + kNoon,
          std::string(kToThePanel) + "press ZeroBallVideoBtn; wait 20; press RewardPopupOkBtn; wait 0.5");
  EXPECT_FALSE(visible(r, "RewardPopup"));
  // The balls were paid when the video ended. Pressing OK closes the message and must not pay
  // again, which would give 20.
  EXPECT_EQ(r["prefs"]["Balls"], 10);
}
