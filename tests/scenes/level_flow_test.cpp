// Attempts, ball charges, goals, giving up and the season end, on the real season scenes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/sqlite_prefs_store.hpp"
#include "play_fixture.hpp"

using namespace vandrel;

namespace {

// Follows the player's progress through real season scenes: what a crash costs, what a goal
// unlocks, and where giving up or finishing a season leads. play() stores the best level and balls
// and loads a map; the test then crashes, scores or gives up, and runs time past the delays. A
// map's level is (season - 1) * 10 + map, and comparing it with the best level decides whether the
// map is at the frontier, which governs charges and progress. Preferences outlive a scene load, so
// tests that loop over cases set the values they depend on again.
class LevelFlow : public ::testing::Test {
 protected:
  // The player stands at best level `best` and plays `map` of `season`.
  void play(int best, int season, int map, int balls) {
    // Both values are stored before the load so that the scene start already sees them.
    w.setBestLevel(best);
    w.setBalls(balls);
    w.loadSeason(season, map);
  }
  // Drops the ball into the current map's goal.
  void score() {
    // The position is relative to the current map: the same numbers hit the goal on map 2 and on
    // map 9.
    w.placeBall({0.0f, 0.5f, 49.5f});
    w.frames(2);
  }
  std::vector<std::string> progression() {
    std::vector<std::string> out;
    for (const auto& e : w.services().analyticsJournal->events())
      if (e.kind == "progression") out.push_back(e.id);
    return out;
  }
  playtest::PlayWorld w;
};

}  // namespace

TEST_F(LevelFlow, AFailedAttemptCostsABallAtTheNextStartOnlyAtTheFrontier) {
  struct Case {
    const char* what;
    // Season 4, map 7 is level 3 * 10 + 7 = 37, equal to best 37, so the ball is charged; map 5 is
    // level 35 and free. Best 0 on season 1, map 0 is equal too, yet costs nothing.
    int best, season, map;
    int shield;  // "SpecialBall02"
    int ballsAfter;
  } cases[] = {
      {"at the frontier", 37, 4, 7, 0, 2},
      {"below the frontier", 37, 4, 5, 0, 3},
      {"at best level 0", 0, 1, 0, 0, 3},
      {"with the shield active", 37, 4, 7, 2, 3},
  };
  for (const Case& c : cases) {
    play(c.best, c.season, c.map, 3);
    w.prefs().setInt("SpecialBall02", c.shield);  // a shield left active at the scene start is spent
    w.crashIntoBlock();
    EXPECT_TRUE(w.ball().isReady) << c.what << ": the next attempt has started";
    EXPECT_EQ(w.balls(), c.ballsAfter) << c.what;
    // The mark left by the crash is cleared at the next start in the free cases as well, so it
    // cannot be charged later.
    EXPECT_EQ(w.prefs().getInt("LostBall"), 0) << c.what;
    EXPECT_TRUE(w.tagsMatch()) << c.what;
  }
}

TEST_F(LevelFlow, ACrashEndsTheAttemptBurstsTheBallAndCountsForTheSkipOffer) {
  play(37, 4, 7, 3);
  w.blockFirstKick();
  w.tap();
  w.run(0.5);
  EXPECT_TRUE(w.ball().LoseDone);
  EXPECT_TRUE(w.ball().endShooting);
  EXPECT_FALSE(w.ball().CurrentBall.get()) << "the skin burst";
  EXPECT_EQ(w.prefs().getInt("LostBall"), 1);
  EXPECT_EQ(w.prefs().getInt("LossCountSkip"), 1);
  w.tap();  // a tap during the crash is ignored
  EXPECT_TRUE(w.ball().LoseDone);
  w.run(1.6);
  EXPECT_FALSE(w.ball().LoseDone);
  EXPECT_TRUE(w.ball().CurrentBall.get()) << "a new skin for the new attempt";
}

TEST_F(LevelFlow, TheLastBallAtAMapAboveZeroOpensTheOutOfBallsPath) {
  // Level 33 equals the best level, so the single ball is charged when the next attempt would
  // start, and that leaves 0.
  play(33, 4, 3, 1);
  auto& canvas = w.recordCanvas();
  // Read before the crash, because the test checks a rise of one and not a fixed total.
  int zeroBall = w.prefs().getInt("ZeroBall");
  w.crashIntoBlock();
  EXPECT_EQ(w.balls(), 0);
  EXPECT_EQ(canvas.count("OpenZeroBallsPanel"), 1);
  EXPECT_EQ(w.prefs().getInt("ZeroBall"), zeroBall + 1);
  EXPECT_TRUE(w.tagsMatch());
}

TEST_F(LevelFlow, NoBallsAtMapZeroOffersAStartAgainUnlessThePlayerJustGaveUp) {
  play(30, 4, 0, 0);
  auto& canvas = w.recordCanvas();
  w.run(0.6);  // the attempt start that the frozen out-of-balls panel held back
  EXPECT_EQ(canvas.count("OpenStartAgainPanel"), 1);
  w.ball().NoBallBuy();
  w.run(0.6);
  EXPECT_EQ(canvas.count("OpenStartAgainPanel"), 1) << "not again before the reload";
}

TEST_F(LevelFlow, TenCrashesAtAHighLevelOfferTheSkip) {
  play(31, 4, 1, 5);
  auto& canvas = w.recordCanvas();
  // Starting from 9 makes the single crash below the tenth.
  w.prefs().setInt("LossCountSkip", 9);
  w.crashIntoBlock();
  EXPECT_EQ(w.prefs().getInt("LossCountSkip"), 10);
  EXPECT_EQ(canvas.count("OpenSkipPanel"), 1);
}

TEST_F(LevelFlow, GivingUpSendsTheBestLevelToTheSeasonStartAndReloadsIt) {
  play(37, 4, 7, 0);
  // The reloaded scene has the same name, so the name cannot show that a reload took place; this
  // object disappears with the old scene.
  engine::Object& marker = w.world().create("BeforeReload");
  w.world().setTimeScale(1.0);  // the out-of-balls panel's give-up lets the game run again
  w.ball().NoBallBuy();
  EXPECT_EQ(w.bestLevel(), 30);
  EXPECT_EQ(w.prefs().getInt("LoadLevelNumber"), 0);
  EXPECT_EQ(w.ball().MapNumber, 0);
  EXPECT_TRUE(w.tagsMatch());
  // Together with the next run this places the reload between 2.2 s and 2.4 s after giving up.
  w.run(2.2);
  EXPECT_TRUE(w.world().find("BeforeReload")) << "still the same scene visit";
  w.run(0.2);
  EXPECT_FALSE(w.world().find("BeforeReload"));
  EXPECT_EQ(w.world().activeSceneName(), "4");
  EXPECT_EQ(w.ball().MapNumber, 0);
  (void)marker;
}

TEST_F(LevelFlow, GivingUpNeverTakesMoreThanTheFrontierSeason) {
  struct Case {
    // The best level drops to the start of its own season, not of the season being played: 52
    // given up in season 4 becomes 50, not 30. A best level already at a season start, such as 30,
    // stays.
    int best, season, after;
  } cases[] = {{37, 4, 30}, {30, 4, 30}, {52, 4, 50}, {9, 1, 0}};
  for (const Case& c : cases) {
    play(c.best, c.season, 0, 0);
    w.ball().NoBallBuy();
    EXPECT_EQ(w.bestLevel(), c.after) << c.best;
  }
}

TEST_F(LevelFlow, AGoalAtTheFrontierRaisesTheBestLevelAndMovesToTheNextMap) {
  play(2, 1, 2, 5);
  EXPECT_EQ(progression(), (std::vector<std::string>{"Start:Season 1:level 3"}));
  score();
  EXPECT_TRUE(w.ball().GoalDone);
  EXPECT_EQ(w.ball().MapNumber, 3);
  EXPECT_EQ(w.bestLevel(), 3);
  EXPECT_TRUE(w.tagsMatch());
  EXPECT_TRUE(w.ball().releaseBonus);
  EXPECT_EQ(progression().back(), "Complete:Season 1:level 3");
  EXPECT_TRUE(w.world().find("GoalCheer")) << "the crowd cheers the goal";
  int confetti = 0;
  w.world().visit([&](engine::Object& o) { return confetti += o.name() == "GoalConfetti", true; });
  EXPECT_EQ(confetti, 3) << "confetti in three colours";
  EXPECT_FALSE(w.world().find("UICanvas/GoalUI"));
  w.run(0.2);
  EXPECT_TRUE(w.world().find("UICanvas/GoalUI")) << "the goal caption shows after the medal check";
  w.run(1.5);
  EXPECT_NEAR(w.ballPosition().z, 3 * 60.0f, 0.01f) << "at the next map's start";
  w.run(0.5);
  EXPECT_TRUE(w.ball().isReady);
  EXPECT_EQ(w.balls(), 5) << "a goal costs nothing";
  EXPECT_TRUE(w.ball().Maps[3].get()->activeSelf());
  EXPECT_TRUE(w.ball().Maps[4].get()->activeSelf()) << "the next map shows ahead";
  EXPECT_FALSE(w.ball().Maps[2].get()->activeSelf());
}

TEST_F(LevelFlow, AGoalBelowTheFrontierLeavesTheBestLevel) {
  // Season 1, map 4 is level 4, far below best 25, so this goal is a replay.
  play(25, 1, 4, 5);
  EXPECT_TRUE(progression().empty()) << "replays send no progression";
  score();
  EXPECT_EQ(w.ball().MapNumber, 5);
  EXPECT_EQ(w.bestLevel(), 25);
  EXPECT_FALSE(w.ball().releaseBonus);
}

TEST_F(LevelFlow, TheTenthGoalEndsTheSeasonAndLoadsTheNextOrTheBonus) {
  // A goal at the frontier drops a ball into the season chest; the chest's turn comes 1.5 s after
  // the season-end caption and, with no chest component in the scene, the season goes on then.
  // Without a chest ball the season end waits 2.7 s. The caption follows the full progress bar.
  struct Case {
    int best;
    const char* next;
    double wait;
  } cases[] = {{9, "Bonus", 1.5}, {15, "2", 2.7}};
  for (const Case& c : cases) {
    w.prefs().setInt("BallChest", 0);
    play(c.best, 1, 9, 5);
    score();
    EXPECT_TRUE(w.ball().SeasonEnd);
    w.run(1.7 + 1.8);  // the goal delays, the reposition shows the full bar, then the season end
    EXPECT_TRUE(w.world().find("UICanvas/EndSeasonUI")) << c.best;
    w.run(c.wait - 0.3);
    EXPECT_EQ(w.world().activeSceneName(), "1") << "the season end waits " << c.wait << " s";
    w.run(0.4);
    EXPECT_EQ(w.world().activeSceneName(), c.next);
    EXPECT_EQ(w.prefs().getInt("Season"), 2);
    EXPECT_EQ(w.prefs().getInt("LoadLevelNumber"), 0);
  }
}

TEST_F(LevelFlow, ChestBallsOpenTheChestPanelWhichLeadsOn) {
  play(15, 1, 9, 5);
  auto& canvas = w.recordCanvas();
  w.prefs().setInt("BallChest", 2);
  score();
  w.run(1.7 + 1.8 + 1.6);
  EXPECT_EQ(canvas.count("OpenChestPanel"), 1);
  EXPECT_EQ(w.world().activeSceneName(), "1") << "the chest panel calls NextSeason";
}

TEST_F(LevelFlow, AfterTheLastSeasonTheSeasonMenuOpensAndSeasonOneFollows) {
  play(75, 8, 9, 5);
  auto& canvas = w.recordCanvas();
  canvas.hasChestPanel = false;  // the chest ball of this goal leads straight on
  score();
  w.run(1.7 + 1.8 + 2.8);
  EXPECT_EQ(canvas.count("OpenSeasonsMenuPanel"), 1);
  EXPECT_EQ(w.world().activeSceneName(), "8");
  w.run(4.1);
  EXPECT_EQ(w.world().activeSceneName(), "1");
  EXPECT_EQ(w.prefs().getInt("Season"), 1);
  EXPECT_EQ(w.prefs().getInt("LoadLevelNumber"), 0);
}

TEST_F(LevelFlow, TheSceneStartsAtTheStoredMapAndCountsTheStart) {
  // Stored before the load, because the scene start decides by it whether to greet the player.
  w.prefs().setInt("FirstStart", 0);
  play(14, 2, 4, 5);
  // The greeting holds time at 0, so the first attempt cannot start until it is closed.
  w.world()
      .find("UICanvas")
      ->get<game::MainMenuHandler>()
      ->CloseMainMenuPanel();  // the greeting's play button
  w.run(0.6);
  EXPECT_EQ(w.ball().MapNumber, 4);
  EXPECT_EQ(w.ball().TempMapNumber, 4);
  EXPECT_NEAR(w.ballPosition().z, 4 * 60.0f, 0.01f);
  EXPECT_EQ(w.prefs().getInt("FirstStart"), 1);
  EXPECT_TRUE(w.prefs().hasKey("LossCountSkip"));
  // Just the current map and the one after it are active: 4 and 5.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(w.ball().Maps[i].get()->activeSelf(), i == 4 || i == 5) << i;
}

TEST_F(LevelFlow, AStoredMapOutsideTheSeasonStartsAtTheNearestMap) {
  struct Case {
    // The stored index is clamped to 0..9, so -3 gives map 0 and 15 gives map 9, which starts at z
    // 540.
    int stored, map;
  } cases[] = {{-3, 0}, {15, 9}};
  for (const Case& c : cases) {
    play(0, 1, c.stored, 5);
    EXPECT_EQ(w.ball().MapNumber, c.map) << c.stored;
    EXPECT_NEAR(w.ballPosition().z, 60.0f * static_cast<float>(c.map), 0.01f);
  }
}

// The attempt's events on the store the game runs on: a goal is one commit (the level with its
// tag and the chest ball), a crash commits nothing (its counters wait), and the next start at the
// frontier charges the ball in one commit with the kicked-ball flag cleared.
TEST(LevelFlowOnDisk, EachEventOfAnAttemptIsOneCommitAndItsCountersWait) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vandrel-level-commits-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  {
    playtest::PlayWorld w;
    auto disk = platform::SqlitePrefsStore::open(dir / "prefs.db", *w.services().clock);
    for (const auto& [key, value] : w.prefs().entries()) disk->write(key, value, platform::Durability::Now);
    platform::SqlitePrefsStore& store = *disk;
    w.services().prefs = std::move(disk);
    w.setBestLevel(2);
    w.setBalls(5);
    w.loadSeason(1, 2);
    auto commitsOf = [&](const std::function<void()>& event) {
      const std::uint64_t before = store.commits();
      event();
      return store.commits() - before;
    };
    EXPECT_EQ(commitsOf([&] {
                w.placeBall({0.0f, 0.5f, 49.5f});
                w.frames(2);
              }),
              1u)
        << "the goal";
    EXPECT_EQ(w.bestLevel(), 3);
    EXPECT_EQ(w.prefs().getInt("BallChest"), 1) << "the chest ball came with the goal";
    EXPECT_EQ(commitsOf([&] { w.run(2.5); }), 0u) << "the chest shows it; the next start charges nothing";

    w.blockFirstKick();
    EXPECT_EQ(commitsOf([&] {
                w.tap();
                w.run(1.0);
              }),
              0u)
        << "the kick and the crash: the kicked-ball flag and the miss count wait";
    EXPECT_EQ(w.prefs().getInt("LostBall"), 1);
    EXPECT_EQ(commitsOf([&] { w.run(1.0); }), 1u) << "the next start charges the ball";
    EXPECT_TRUE(w.ball().isReady);
    EXPECT_EQ(w.balls(), 4);
    EXPECT_EQ(w.prefs().getInt("LostBall"), 0);
    EXPECT_EQ(platform::SqlitePrefsStore::open(dir / "prefs.db", *w.services().clock,
                                               platform::SqlitePrefsStore::Access::Reader)
                  ->getInt("LossCountSkip"),
              1)
        << "the waiting miss count went with that commit";
  }
  std::filesystem::remove_all(dir);
}
