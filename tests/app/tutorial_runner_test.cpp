// The first-play tutorial through the real binary, from a fresh install: its pages in order over a
// frozen pitch, play between them, "Tutorial" going 0 -> 1 at the fourth page, no page after that,
// and the greeting menu at the next start.

#include <algorithm>
#include <string>
#include <vector>

#include "vandrel_process.hpp"

namespace {

class TutorialRunner : public vandrel::test::TempFolderTest {
 protected:
  // A run on the data folder as the last run left it (fresh at the start of each test).
  nlohmann::json run(const std::string& script) {
    auto r = vandrel::test::runVandrel("--headless --seed 1 --data-dir " + path("data") + " --report " +
                                       path("report.json") + " --do \"" + script + "\"");
    EXPECT_EQ(r.status, 0) << r.output;
    return readJson(path("report.json"));
  }
  static bool visible(const nlohmann::json& report, const std::string& name) {
    const auto& v = report["visible"];
    return std::find(v.begin(), v.end(), name) != v.end();
  }
  static int tutorial(const nlohmann::json& report) { return report["prefs"].value("Tutorial", 0); }
  // The tutorial pages shown, by index.
  static std::vector<int> pagesShown(const nlohmann::json& report) {
    std::vector<int> shown;
    for (int i = 0; i < 6; ++i)
      if (visible(report, "TutorialPage" + std::to_string(i))) shown.push_back(i);
    return shown;
  }
  static std::string text(const nlohmann::json& report, const std::string& name) {
    return report["texts"].value(name, std::string());
  }
};

// Start-up takes a few seconds of the run before the season scene is up and the attempt ready.
const std::string kReady = "wait 5";
// A player who reads each page, then dribbles at a steady rhythm: two kicks reach the tutorial
// volume at the start of map 1.
const std::string kFirstPages =
    kReady + "; press TutorialContinueBtn; wait 1; press TutorialCloseBtn; wait 0.6";
const std::string kToVolume = kFirstPages + "; tap; wait 0.9; tap; wait 1.2";
const std::string kFinished = kToVolume + "; press TutorialContinueBtn; wait 1; press TutorialCloseBtn";

std::string dribble(int taps) {
  std::string s;
  for (int i = 0; i < taps; ++i) s += "; tap; wait 0.9";
  return s;
}

}  // namespace

TEST_F(TutorialRunner, ThePagesComeInOrderOverAFrozenPitchAndTheFourthFinishesTheTutorial) {
  struct Step {
    std::string script;
    std::vector<int> pages;
    double timeScale;
    int tutorial;
    const char* button;  // the shown page's button, or nullptr
  } steps[] = {
      {kReady, {0}, 0.0, 0, "TutorialContinueBtn"},
      {kReady + "; press TutorialContinueBtn", {1}, 0.0, 0, "TutorialCloseBtn"},
      {kFirstPages, {}, 1.0, 0, nullptr},
      {kToVolume, {2}, 0.0, 0, "TutorialContinueBtn"},
      {kToVolume + "; press TutorialContinueBtn", {3}, 0.0, 1, "TutorialCloseBtn"},
      {kFinished + "; wait 1", {}, 1.0, 1, nullptr},
  };
  for (const Step& s : steps) {
    std::filesystem::remove_all(path("data"));
    auto report = run(s.script);
    SCOPED_TRACE(s.script);
    EXPECT_EQ(report["scene"]["name"], "1");
    EXPECT_EQ(pagesShown(report), s.pages);
    EXPECT_EQ(visible(report, "TutorialBack"), !s.pages.empty()) << "the backdrop goes with its page";
    EXPECT_FALSE(visible(report, "MainMenuPanel")) << "a new player gets the tutorial, not the menu";
    EXPECT_EQ(report["timeScale"], s.timeScale);
    EXPECT_EQ(tutorial(report), s.tutorial);
    if (!s.button) continue;
    EXPECT_TRUE(visible(report, s.button));
    const std::string page = "TutorialPage" + std::to_string(s.pages.front());
    EXPECT_FALSE(text(report, page + "Title").empty());
    EXPECT_FALSE(text(report, page + "Line0").empty());
  }
}

TEST_F(TutorialRunner, APlayerWhoFollowsThePagesScoresAndTheMenuGreetsTheNextStart) {
  // Fourteen steady kicks bring the ball into the painted zone and "شوت کن!"; the next tap is the
  // final kick, as page 3 says.
  auto first = run(kFinished + "; wait 0.6" + dribble(14) + "; tap; wait 4");
  EXPECT_EQ(tutorial(first), 1);
  EXPECT_EQ(first["prefs"].value("BestLevel", 0), 1) << "the first goal";
  EXPECT_TRUE(pagesShown(first).empty()) << "no page at map 2";

  auto second = run(kReady);
  EXPECT_TRUE(visible(second, "MainMenuPanel")) << "the greeting at the next start";
  EXPECT_FALSE(visible(second, "TutorialBack"));
  EXPECT_EQ(second["timeScale"], 0.0);
  EXPECT_EQ(tutorial(second), 1);
}

TEST_F(TutorialRunner, AfterTheTutorialARetryOfMap1ShowsNoPage) {
  // Two long kicks to the left with a quick tap between them take the ball off the side of the
  // field, and map 1 starts again.
  auto report =
      run(kFinished + "; wait 0.6; tap; wait 1.5; tap; wait 0.1; tap; wait 1.5; tap; wait 0.1; tap; wait 3");
  int starts = 0;
  for (const auto& e : report["events"]) starts += e.value("id", std::string()) == "Start:Season 1:level 1";
  EXPECT_EQ(starts, 2) << "the retry has started";
  EXPECT_EQ(report["prefs"].value("LostBall", 0), 0);
  EXPECT_EQ(report["prefs"].value("BestLevel", 0), 0);
  EXPECT_EQ(tutorial(report), 1);
  EXPECT_TRUE(pagesShown(report).empty());
  EXPECT_FALSE(visible(report, "TutorialBack"));
  EXPECT_EQ(report["timeScale"], 1.0);
}
