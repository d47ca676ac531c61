// The main canvas through the real binary: the greeting menu over the frozen pitch, its play
// button, the Back key in play, the ball counter and the connection panel.

#include <algorithm>

#include "vandrel_process.hpp"

namespace {

// Plays a short script or the bot in the headless game and checks the report written for the run:
// visible objects, texts, prefs and time scale. A report shows one moment, so a test that needs
// two moments plays the script again from the start with more steps. run() clears the data folder
// first, which means that nothing carries over between the runs of a test. The printed output is
// kept beside the report for the checks on what the bot did.
class MainCanvasRunner : public vandrel::test::TempFolderTest {
 protected:
  nlohmann::json run(const std::string& args) {
    std::filesystem::remove_all(path("data"));
    auto r = vandrel::test::runVandrel("--headless --data-dir " + path("data") + " --report " +
                                       path("report.json") + " --set Tutorial=int:2 " + args);
    // An EXPECT, since a fatal assertion cannot be used in a function that returns a value; the
    // report is read even after a failure.
    EXPECT_EQ(r.status, 0) << r.output;
    output = r.output;
    return readJson(path("report.json"));
  }
  // A name that is hidden and a name that does not exist both give false, so a misspelt name would
  // let an EXPECT_FALSE pass unnoticed.
  static bool visible(const nlohmann::json& report, const std::string& name) {
    const auto& v = report["visible"];
    return std::find(v.begin(), v.end(), name) != v.end();
  }
  std::string output;
};

// Start-up takes a few seconds of the run before the season scene is up.
constexpr const char* kUp = "wait 5; ";

}  // namespace

TEST_F(MainCanvasRunner, TheFirstSeasonSceneGreetsWithTheMenuOverAFrozenPitchAndPlayLetsTapsKick) {
  // The quote opened after --do is closed at the end of the script; run() does not add it.
  auto menu = run(std::string("--set Balls=int:12 --do \"") + kUp + "wait 1\"");
  EXPECT_EQ(menu["scene"]["name"], "1");
  EXPECT_TRUE(visible(menu, "MainMenuPanel"));
  EXPECT_TRUE(visible(menu, "PlayBtn"));
  EXPECT_FALSE(visible(menu, "MenuBtn"));
  EXPECT_EQ(menu["timeScale"], 0.0);

  auto play = run(std::string("--set Balls=int:12 --do \"") + kUp + "press PlayBtn; wait 1; tap; wait 0.5\"");
  EXPECT_FALSE(visible(play, "MainMenuPanel"));
  EXPECT_TRUE(visible(play, "MenuBtn"));
  EXPECT_EQ(play["timeScale"], 1.0);
  // The counter uses Persian digits: ۱۱ is 11, the 12 balls less the one on the spot.
  EXPECT_EQ(play["texts"]["BallsCounter"], "۱۱") << "the ball on the spot is not counted";
  EXPECT_EQ(play["prefs"]["Pro_PrevScene"], 0);
}

TEST_F(MainCanvasRunner, TheBotPressesPlayOnceAndTheNextSceneOfTheRunDoesNotGreet) {
  auto report = run("--set BestLevel=int:9 --set Balls=int:20 --autoplay --seconds 150");
  auto first = output.find("autoplay: press PlayBtn");
  ASSERT_NE(first, std::string::npos) << output;
  // Searching on from just past the first press proves that there is no second one.
  EXPECT_EQ(output.find("autoplay: press PlayBtn", first + 1), std::string::npos) << output;
  // Without this the single press would prove little, as the run might never have left the first
  // scene.
  EXPECT_NE(output.find("autoplay: scene 2"), std::string::npos) << output;
  EXPECT_GE(report["prefs"]["FirstStart"].get<int>(), 2);
}

TEST_F(MainCanvasRunner, TheBackKeyInPlayOpensTheMenuAndStopsTime) {
  auto report =
      run(std::string("--set Balls=int:5 --do \"") + kUp + "press PlayBtn; wait 1; back; wait 0.5\"");
  EXPECT_TRUE(visible(report, "MainMenuPanel"));
  EXPECT_EQ(report["timeScale"], 0.0);
}

TEST_F(MainCanvasRunner, EachBackPressClosesOnlyTheTopLayerLastOpenedFirst) {
  // Menu, then the quit confirmation over it: the first press takes the confirmation alone.
  const std::string open = std::string("--set Balls=int:12 --do \"") + kUp + "press ExitBtn; wait 0.5";
  // The shared beginning leaves its quote open, so each run can add its own steps and close it.
  auto one = run(open + "; back; wait 0.5\"");
  EXPECT_FALSE(visible(one, "ExitPanel"));
  EXPECT_TRUE(visible(one, "MainMenuPanel"));
  EXPECT_TRUE(visible(one, "MainMenuDefault")) << "the home page comes back with the last page";
  EXPECT_EQ(one["timeScale"], 0.0);
  // Plays everything again from a cleared folder, with one more Back press than the run above.
  auto two = run(open + "; back; wait 0.5; back; wait 0.5\"");
  EXPECT_FALSE(visible(two, "MainMenuPanel"));
  EXPECT_EQ(two["timeScale"], 1.0);
}

TEST_F(MainCanvasRunner, WithoutBallsTheCounterShowsZero) {
  auto report = run(std::string("--set Balls=int:0 --do \"") + kUp + "wait 1\"");
  EXPECT_EQ(report["scene"]["name"], "1");
  // Zero balls must not follow the "less one" rule down to minus one.
  EXPECT_EQ(report["texts"]["BallsCounter"], "۰");
}

TEST_F(MainCanvasRunner, TheConnectionPanelFollowsReachabilityWithinTwoSeconds) {
  // The wait of 2.1 seconds lies just past the two seconds allowed for the panel to react.
  auto offline = run(std::string("--set Balls=int:12 --do \"") + kUp +
                     "press PlayBtn; wait 1; reachability off; wait 2.1\"");
  EXPECT_TRUE(visible(offline, "NoInternetPanel"));
  EXPECT_EQ(offline["texts"]["error"], "لطفا به اینترنت وصل شین ");
  auto back = run(std::string("--set Balls=int:12 --do \"") + kUp +
                  "press PlayBtn; wait 1; reachability off; wait 2.1; reachability on; wait 2.1\"");
  EXPECT_FALSE(visible(back, "NoInternetPanel"));
}

TEST_F(MainCanvasRunner, TheQuitConfirmationEndsTheRun) {
  auto stays =
      run(std::string("--set Balls=int:12 --do \"") + kUp + "press ExitBtn; press ExitNoBtn; wait 1\"");
  EXPECT_TRUE(visible(stays, "MainMenuDefault"));
  EXPECT_FALSE(visible(stays, "ExitPanel"));
  auto quits = run(std::string("--set Balls=int:12 --seconds 30 --do \"") + kUp +
                   "press ExitBtn; press ExitYesBtn; wait 10\"");
  // The limit is 390 frames, 6.5 seconds at 60 frames a second. Quitting comes soon after the 5
  // seconds of start-up; had the game gone on, the last wait alone would add 600 frames.
  EXPECT_LT(quits["frames"].get<int>(), 6 * 60 + 30) << "no frames after the player quit";
}
