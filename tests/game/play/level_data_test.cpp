// The season files: every shipped season loads, and a damaged file is refused with a message that
// names the place of the fault.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/play/level_data.hpp"

using namespace vandrel;

TEST(LevelData, EveryShippedSeasonHasTenMapsAlongTheField) {
  for (int season = 1; season <= 8; ++season) {
    auto loaded = game::loadSeason(game::seasonFile(season));
    ASSERT_TRUE(std::holds_alternative<game::SeasonData>(loaded)) << std::get<std::string>(loaded);
    const auto& data = std::get<game::SeasonData>(loaded);
    EXPECT_EQ(data.season, season);
    ASSERT_EQ(data.maps.size(), 10u);
    for (const auto& map : data.maps) {
      EXPECT_LT(map.start.z, map.finish.center.z);
      EXPECT_LT(map.finish.center.z, map.goal.center.z);
      EXPECT_LT(map.goal.center.z + map.goal.size.z / 2, data.mapSpacing) << "maps do not overlap";
    }
  }
}

TEST(LevelData, ADamagedFileIsRefusedNamingTheFault) {
  auto good = nlohmann::json::parse(R"({"season": 2, "map_spacing": 60, "maps": []})");
  nlohmann::json map = {{"start", {0, 0.3, 0}},
                        {"field", {{"center", {0, -0.5, 24}}, {"size", {14, 1, 56}}}},
                        {"finish", {{"center", {0, 1, 42}}, {"size", {14, 2, 8}}}},
                        {"goal", {{"center", {0, 1, 49}}, {"size", {12, 2, 3}}}},
                        {"uprights", {{"center", {0, 0, 48}}, {"width", 12}, {"height", 2.6}}}};
  for (int i = 0; i < 10; ++i) good["maps"].push_back(map);
  ASSERT_TRUE(std::holds_alternative<game::SeasonData>(game::parseSeason(good.dump(), "s.json")));

  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> damage;
    const char* message;
  } cases[] = {
      {"nine maps", [](auto& j) { j["maps"].erase(0); }, "s.json.maps: a list of exactly 10 maps"},
      {"no goal", [](auto& j) { j["maps"][3].erase("goal"); }, "s.json.maps[3]: missing \"goal\""},
      {"bad start",
       [](auto& j) {
         j["maps"][0]["start"] = {1, 2};
       },
       "s.json.maps[0].start: not a list of three numbers"},
      {"flat volume",
       [](auto& j) {
         j["maps"][1]["finish"]["size"] = {14, 0, 8};
       },
       "s.json.maps[1].finish.size: sizes must be positive"},
      {"unknown obstacle",
       [](auto& j) {
         j["maps"][2]["obstacles"] = {{{"kind", "lava"}, {"center", {0, 0, 0}}, {"size", {1, 1, 1}}}};
       },
       "s.json.maps[2].obstacles[0].kind: wall or brick"},
      {"season 0", [](auto& j) { j["season"] = 0; }, "s.json.season: a season number from 1"},
  };
  for (const Case& c : cases) {
    auto doc = good;
    c.damage(doc);
    auto parsed = game::parseSeason(doc.dump(), "s.json");
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.what;
    EXPECT_EQ(std::get<std::string>(parsed), c.message) << c.what;
  }
  EXPECT_EQ(std::get<std::string>(game::parseSeason("{", "s.json")), "s.json: not valid JSON");
  EXPECT_NE(std::get<std::string>(game::loadSeason("/nonexistent/season9.json")).find("cannot be read"),
            std::string::npos);
}
