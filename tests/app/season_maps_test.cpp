// The shipped season maps: every season builds with its opponents and obstacles, and the bot gets
// through one map of each season with a fixed seed (the full check is tools/level_check).

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/map_trial.hpp"
#include "game/play/level_data.hpp"
#include "scenes/build_list.hpp"

using namespace vandrel;

TEST(SeasonMaps, TheFirstSeasonTeachesOneIdeaAMapAndTheLaterOnesCombineThemAll) {
  std::vector<int> pieces;
  for (int season = 1; season <= scenes::kSeasonCount; ++season) {
    auto loaded = game::loadSeason(game::seasonFile(season));
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    const auto& maps = loaded.value().maps;
    std::set<std::string> kinds;
    int count = 0;
    for (const game::MapData& m : maps) {
      for (const auto& o : m.opponents) kinds.insert(o.kind);
      for (const auto& o : m.obstacles) kinds.insert(o.motion.type == "none" ? o.kind : o.motion.type);
      count += int(m.defence.size() + m.opponents.size() + m.obstacles.size());
    }
    pieces.push_back(count);
    if (season == 1) {
      // Map 2 a standing defender, 3 a glass box, 4 the keeper, 5 a sliding block, 6 a chaser.
      EXPECT_EQ(maps[2].opponents.at(0).kind, "defender");
      EXPECT_EQ(maps[3].opponents.at(0).kind, "glass_box");
      EXPECT_EQ(maps[4].opponents.at(0).kind, "keeper");
      EXPECT_EQ(maps[5].obstacles.at(0).motion.type, "slide");
      EXPECT_EQ(maps[6].opponents.at(0).kind, "chaser");
      continue;
    }
    for (const char* k : {"keeper", "glass_box", "chaser", "slide"})
      EXPECT_TRUE(kinds.contains(k)) << "season " << season << " has no " << k;
  }
  EXPECT_LT(pieces.front(), pieces[1]);
  EXPECT_LT(pieces[1], pieces.back());
}

TEST(SeasonMaps, APlayerWhoKnowsNothingOfTheMapPassesTheFirstLessonsSoon) {
  // A steady rhythm, slow or quick, with or without a tap as "شوت کن!" shows: the shot from the
  // zone's front reaches the goal, and the lessons' pieces stand beside a first dribble's path.
  using Kind = app::HumanPlayer::Kind;
  struct Case {
    int map;
    Kind kind;
    double rhythm;
  } cases[] = {{1, Kind::Hint, 0.4}, {2, Kind::Steady, 1.2}, {3, Kind::Hint, 0.8}, {3, Kind::Steady, 0.5}};
  for (const Case& c : cases) {
    app::MapTrial t = app::playMapAsHuman(1, c.map, 1000, c.kind, c.rhythm);
    EXPECT_TRUE(t.passed && t.attempts <= 2)
        << "map " << c.map << " at " << c.rhythm << " s: passed " << t.passed << " after " << t.attempts;
  }
}

TEST(SeasonMaps, QuickTapsRunIntoTheKickOffDefenderAndCalmOnesGoRound) {
  // Season 1's maps 2, 5 and 8 put a defender in a quick zig-zag's way, so "don't tap fast" holds;
  // maps 0 and 1 stay open to every rhythm.
  using Kind = app::HumanPlayer::Kind;
  struct Case {
    int map;
    double rhythm;
    bool passesSoon;  // within two attempts; otherwise never within the trial's attempts
  } cases[] = {{2, 0.25, false}, {5, 0.3, false}, {2, 0.6, true}, {2, 1.2, true},
               {0, 0.4, true},   {0, 1.2, true},  {1, 0.5, true}, {1, 1.1, true}};
  for (const Case& c : cases) {
    app::MapTrial t = app::playMapAsHuman(1, c.map, 1000, Kind::Steady, c.rhythm);
    if (c.passesSoon)
      EXPECT_TRUE(t.passed && t.attempts <= 2)
          << "map " << c.map << " at " << c.rhythm << " s: passed " << t.passed << " after " << t.attempts;
    else
      EXPECT_FALSE(t.passed) << "map " << c.map << " at " << c.rhythm << " s passed after " << t.attempts;
  }
}

TEST(SeasonMaps, TheBotPassesTheFirstMapOfEverySeason) {
  for (int season = 1; season <= scenes::kSeasonCount; ++season) {
    app::MapTrial t = app::playMapWithBot(season, 0, 1000);
    EXPECT_TRUE(t.passed) << "season " << season << " map 0 after " << t.attempts << " attempts";
  }
}
