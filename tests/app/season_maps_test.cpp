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

TEST(SeasonMaps, TheBotPassesTheFirstMapOfEverySeason) {
  for (int season = 1; season <= scenes::kSeasonCount; ++season) {
    app::MapTrial t = app::playMapWithBot(season, 0, 1000);
    EXPECT_TRUE(t.passed) << "season " << season << " map 0 after " << t.attempts << " attempts";
  }
}
