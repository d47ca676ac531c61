// Record mode in-process: the run's spare balls, the goals that move the course on, the lists the
// sections come from, the score and its storing, and the menu's events.

#include <gtest/gtest.h>

#include <string>

#include "engine/scene3d/world_text.hpp"
#include "game/menus/record_menu/rec_main_menu_handler.hpp"
#include "game/record/rec_football_handler.hpp"
#include "game/record/record_map_generator.hpp"
#include "play_fixture.hpp"

namespace vandrel {
namespace {

using game::RecordMapGenerator;

// The tests play whole record runs without real kicks. The fixture loads the record scene for each
// test and reaches the ball, the menu and the course through the world; a run starts with the
// menu's StartWithBallBtn. crash() and goal() call the ball's own handlers and then run the world
// until the next attempt, after which the tests read the spare balls, the course, the score, the
// preferences and the journal of events. The cup test at the end uses a world and a scene of its
// own.
class RecordMode : public ::testing::Test {
 protected:
  void SetUp() override { play.loadScene("RecordMap01"); }

  game::RecFootballHandler& ball() { return *play.ballObject()->get<game::RecFootballHandler>(); }
  game::RecMainMenuHandler& menu() { return *play.world().find("UICanvas")->get<game::RecMainMenuHandler>(); }
  RecordMapGenerator& course() { return *play.world().find("MapGenerator")->get<RecordMapGenerator>(); }
  // Relies on find() passing over inactive objects. A hidden object and a missing one both give
  // false, so check the spelling of a name that is expected not to show.
  bool shown(const char* name) { return play.world().find(name) != nullptr; }
  // A missing label gives a marker text, so the comparison fails with a readable message instead
  // of a null access.
  std::string text(const char* name) {
    engine::Object* o = play.world().find(name);
    auto* label = o ? o->get<engine::ui::TextLabel>() : nullptr;
    return label ? label->text : "<none>";
  }
  std::string stripNumber(const engine::Handle<engine::Object>& strip) {
    return strip.get()->get<game::RecStaticHandler>()->StartNumberText.get()->text();
  }
  // An attempt that ends on a defender, up to the next attempt's start.
  void crash() {
    ball().CollideAndDestroy();
    play.run(2.0);
  }
  // A goal in the section being played, then the set-back and the next attempt.
  void goal() {
    // The section is looked up at each call, since the course replaces it as the run goes on. The
    // wait ends before the course moves on, so a test that needs the new section has to run about
    // a second more.
    engine::Object* section = course().CurrentMap.get();
    ball().onTriggerEnter(*section->findChild("Goal"));
    play.run(3.2);
  }
  // Counts over the whole journal since the world was made, so repeated actions in one test add
  // up.
  int designEvents(const std::string& id) {
    int n = 0;
    for (const auto& e : play.services().analyticsJournal->events())
      if (e.id == id) ++n;
    return n;
  }

  playtest::PlayWorld play;
};

TEST_F(RecordMode, AFreeRunEndsAtItsFourthFailedAttemptAndTheCounterNeverShowsMinusOne) {
  EXPECT_TRUE(shown("StartAgainPanel"));
  EXPECT_FALSE(shown("ShootTouch"));
  menu().StartWithBallBtn(game::RecMainMenuHandler::kFreeBalls);
  EXPECT_EQ(ball().RecBall, 3);
  EXPECT_EQ(text("BallsCounter"), "۳");
  EXPECT_EQ(designEvents("Tournament:EnterMode:FreeBalls"), 1);
  // The attempt being played is not among the spare balls: the third crash leaves 0 and the run
  // still goes on, and only the fourth, which takes the count to -1, ends it.
  for (int left : {2, 1, 0}) {
    crash();
    EXPECT_EQ(ball().RecBall, left);
    EXPECT_FALSE(shown("ZeroBallsPanel"));
  }
  crash();
  EXPECT_EQ(ball().RecBall, -1);
  EXPECT_EQ(menu().BallsCounter.get()->text, "۰");  // under the result panel
  EXPECT_TRUE(shown("ZeroBallsPanel"));
  EXPECT_FALSE(shown("ShootTouch"));
  EXPECT_EQ(play.prefs().getInt("RecordTryCount"), 1);
}

TEST_F(RecordMode, TwoContactsInOneAttemptSpendOneBallAndGoalsSpendNone) {
  menu().StartWithBallBtn(game::RecMainMenuHandler::kFreeBalls);
  ball().CollideAndDestroy();
  // No frame runs between the two contacts, so both fall in the same attempt: the count goes from
  // 3 to 2, not to 1.
  ball().CollideAndDestroy();
  play.run(2.0);
  EXPECT_EQ(ball().RecBall, 2);
  goal();
  goal();
  EXPECT_EQ(ball().RecBall, 2);
  EXPECT_EQ(course().MapNumber, 2);
}

TEST_F(RecordMode, TheNextStripPrintsTheDistanceOfTheGoalsScored) {
  menu().StartWithBallBtn(game::RecMainMenuHandler::kFreeBalls);
  for (int i = 0; i < 2; ++i) {
    goal();
    play.run(1.0);  // the course moves on 4 s after the goal
  }
  goal();
  // Read before the course moves on, while the strip ahead is still the second one. Three goals at
  // 100 each give 300, printed in Persian digits.
  EXPECT_EQ(stripNumber(course().SecondStaticMap), "۳۰۰");
  play.run(1.0);
  // The ball waits at the strip of the section now played.
  glm::vec3 start = course().CurrentStaticMap.get()->findChild("BallStartPos")->transform().position();
  EXPECT_NEAR(ball().MapStartpos.z, start.z, 1e-3f);
}

TEST_F(RecordMode, SectionsComeFromTheListOfTheGoalsScored) {
  struct Case {
    int goals;
    const char* list;
  };
  // The goals come in pairs on both sides of each change, such as 6 and 7 or 31 and 32, so a limit
  // that is off by one fails. The last case shows that the final list has no end.
  for (Case c : {Case{1, "easy"},
                 {6, "easy"},
                 {7, "medium"},
                 {16, "medium"},
                 {17, "hard"},
                 {26, "hard"},
                 {27, "very_hard"},
                 {31, "very_hard"},
                 {32, "final_loop"},
                 {10000, "final_loop"}})
    EXPECT_STREQ(RecordMapGenerator::listName(c.goals), c.list) << c.goals;
  // The final loop holds every medium, hard and very hard section.
  const auto& g = course();
  // Only the sizes are compared, so a section swapped for another would go unnoticed.
  EXPECT_EQ(g.LevelFinalLoop.size(), g.LevelMedium.size() + g.LevelHard.size() + g.LevelVeryHard.size());
}

TEST_F(RecordMode, TheCourseKeepsTwoSectionsAndThreeStripsAndStaysNearTheOriginFarIntoARun) {
  menu().StartWithBallBtn(game::RecMainMenuHandler::kFreeBalls);
  float lastScore = 0.0f;
  // 45 goals go well past the 32 at which the final loop begins, and far enough for the course to
  // be moved back.
  for (int i = 0; i < 45; ++i) {
    goal();
    play.run(1.0);
    EXPECT_GE(ball().Record, lastScore);
    lastScore = ball().Record;
  }
  EXPECT_EQ(course().MapNumber, 45);
  int sections = 0, strips = 0;
  for (const auto& root : play.world().roots()) {
    if (root->get<game::RecStaticHandler>()) ++strips;
    // Sections are known only by the start of their names, so a section prefab with a new prefix
    // has to be added here or it will not be counted.
    if (root->name().rfind("RecStarter", 0) == 0 || root->name().rfind("RecEasy", 0) == 0 ||
        root->name().rfind("RecMedium", 0) == 0 || root->name().rfind("RecHard", 0) == 0 ||
        root->name().rfind("RecVeryHard", 0) == 0)
      ++sections;
  }
  EXPECT_EQ(strips, 3);
  EXPECT_EQ(sections, 2);
  // Moved back toward the origin, with the distance kept in the score.
  EXPECT_LT(play.ballPosition().z, (RecordMapGenerator::kRebaseSections + 2) * course().Offset);
  // Shows that a shift did take place; without one the position check above would say nothing
  // about the score's kept distance.
  EXPECT_GT(course().shiftedDistance(), 0.0);
  // 45 sections of 60 units at 10/3 points a unit make 9000; 5% is allowed off, so the score must
  // pass 8550.
  EXPECT_GT(ball().Record, 45 * 60.0f * 10.0f / 3.0f * 0.95f);
}

TEST_F(RecordMode, TheScoreNeverFallsWhenTheCameraMovesBack) {
  menu().StartWithBallBtn(game::RecMainMenuHandler::kFreeBalls);
  goal();
  float before = ball().Record;
  engine::Object* camera = ball().camera.get();
  // The score follows the camera's place, so moving it 40 units back would lower a score that was
  // simply worked out anew each frame.
  camera->transform().setPosition(camera->transform().position() - glm::vec3(0.0f, 0.0f, 40.0f));
  play.frames(1);
  EXPECT_EQ(ball().Record, before);
}

TEST_F(RecordMode, TheBestScoreIsStoredRoundedHalfToEvenOnlyOnlineAndOnlyWhenHigher) {
  struct Case {
    float score;
    bool online;
    int stored, expected;
  };
  // The two halves tell the rounding apart: 12.5 goes down to 12 and 13.5 up to 14, where rounding
  // halves up would give 13 and 14. The third case is offline and the fourth is below the stored
  // 90, so both leave the stored value alone.
  for (Case c :
       {Case{12.5f, true, 0, 12}, {13.5f, true, 0, 14}, {13.5f, false, 0, 0}, {50.0f, true, 90, 90}}) {
    play.prefs().setInt("RecBestScore", c.stored);
    play.services().reachability->force(c.online);
    ball().Record = c.score;
    ball().EndRun();
    EXPECT_EQ(play.prefs().getInt("RecBestScore"), c.expected) << c.score;
  }
}

TEST_F(RecordMode, TheResultPanelSendsTheScoreBandAndEveryFifthTry) {
  menu().StartWithBallBtn(game::RecMainMenuHandler::kFreeBalls);
  ball().Record = 250.0f;
  // Each opening of the panel counts as one try, and the new world starts from none, so ten
  // openings reach the tries 5 and 10.
  for (int i = 1; i <= 10; ++i) menu().OpenZeroBallsPanel();
  EXPECT_EQ(designEvents("Tournament:RecordAll:200-300"), 10);
  EXPECT_EQ(designEvents("Tournament:RecordMode:FreeBalls:200-300"), 10);
  EXPECT_EQ(designEvents("Tournament:TryCount:5"), 1);
  EXPECT_EQ(designEvents("Tournament:TryCount:10"), 1);
  EXPECT_EQ(designEvents("Tournament:TryCount:4"), 0);
}

TEST_F(RecordMode, OwnBallsNeedTenAndTakeThemWithTheirTag) {
  // One below the price of ten: the run is refused and the balls stay as they are. With 25 the
  // same button leaves 15.
  play.setBalls(9);
  menu().StartWithBallBtn(game::RecMainMenuHandler::kOwnBalls);
  EXPECT_TRUE(shown("NoBallPanel"));
  EXPECT_EQ(text("BallCunterNoBallPanel"), "۹");
  EXPECT_EQ(play.balls(), 9);
  play.setBalls(25);
  menu().StartWithBallBtn(game::RecMainMenuHandler::kOwnBalls);
  EXPECT_EQ(play.balls(), 15);
  // The stored balls carry a tag that must match them, so taking balls has to rewrite both.
  EXPECT_TRUE(play.tagsMatch());
  EXPECT_EQ(ball().RecBall, 10);
  EXPECT_FALSE(shown("StartAgainPanel"));
  // Any other count starts nothing.
  menu().StartWithBallBtn(7);
  EXPECT_EQ(ball().RecBall, 10);
}

TEST(RecordCup, EscapeDoesNothingInTheCupAndItsRunHasTenBalls) {
  playtest::PlayWorld play;
  play.loadScene("RecordCup");
  auto& menu = *play.world().find("UICanvas")->get<game::RecMainMenuHandler>();
  EXPECT_TRUE(play.world().find("CupPanel"));
  EXPECT_FALSE(play.world().find("StartAgainPanel"));
  menu.StartCupRun();
  // Gives Escape a panel to act on, so that the panel's staying hidden shows the key was ignored
  // and not merely without a target.
  menu.EscCurrentObj = menu.MainMenuPanel;
  play.world().input().queueBack(true);
  play.frames(1);
  EXPECT_FALSE(play.world().find("MainMenuPanel"));
  EXPECT_EQ(play.ballObject()->get<game::RecFootballHandler>()->RecBall, 10);
}

}  // namespace
}  // namespace vandrel
