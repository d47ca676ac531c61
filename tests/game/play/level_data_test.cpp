// The season files: every shipped season loads, and a damaged file is refused with a message that
// names the place of the fault.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/play/level_data.hpp"

using namespace vandrel;

// Loads the eight shipped season files and checks their geometry, then feeds the parser documents
// built in memory. The two parser tests start from a document known to be good, change one thing
// in a fresh copy for each table row, and compare the complete error text. That text holds the
// file name given to the parser and the path to the faulty value, so renaming a key or rewording a
// message breaks these rows. Both tests build their own document and share no state.
TEST(LevelData, EveryShippedSeasonHasTenMapsAlongTheField) {
  for (int season = 1; season <= 8; ++season) {
    auto loaded = game::loadSeason(game::seasonFile(season));
    // The result holds either a value or an error, so the test stops here before it asks a failed
    // load for its value.
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    const auto& data = loaded.value();
    EXPECT_EQ(data.season, season);
    ASSERT_EQ(data.maps.size(), 10u);
    for (const auto& map : data.maps) {
      EXPECT_LT(map.start.z, map.finish.center.z);
      EXPECT_LT(map.finish.center.z, map.goal.center.z);
      // This is the far edge of the goal volume. For the map built in the next test it would be 49
      // + 3 / 2 = 50.5, against a spacing of 60.
      EXPECT_LT(map.goal.center.z + map.goal.size.z / 2, data.mapSpacing) << "maps do not overlap";
      // The final kick flies at 45 degrees and is taken back after 1.6 s: from farther than about
      // 6 m a kick at once, near the middle, goes wide of the goal or falls short of its line.
      float goalLine = map.upRights.center.z;
      // The near edge of the finish volume is the farthest point from the goal line inside it, so
      // this bounds the longest final kick. The parser does not enforce the rule: the map in the
      // next test gives 48 - (42 - 8 / 2) = 10 and is accepted. A new season file is held to it
      // only by this check.
      EXPECT_LE(goalLine - (map.finish.center.z - map.finish.size.z / 2), 6.0f);
      // The finish may end right on the goal line; the extra 0.01 absorbs float rounding in the
      // sum of centre and half size.
      EXPECT_LE(map.finish.center.z + map.finish.size.z / 2, goalLine + 0.01f);
    }
  }
}

TEST(LevelData, ADamagedFileIsRefusedNamingTheFault) {
  auto good = nlohmann::json::parse(R"({"season": 2, "map_spacing": 60, "maps": []})");
  // In nlohmann's brace syntax a list becomes an object when each of its elements is a pair that
  // starts with a string, and otherwise an array. So {"center", {0, -0.5, 24}} is one key with its
  // value, while the three numbers inside it stay an array.
  nlohmann::json map = {{"start", {0, 0.3, 0}},
                        {"field", {{"center", {0, -0.5, 24}}, {"size", {14, 1, 56}}}},
                        {"finish", {{"center", {0, 1, 42}}, {"size", {14, 2, 8}}}},
                        {"goal", {{"center", {0, 1, 49}}, {"size", {12, 2, 3}}}},
                        {"uprights", {{"center", {0, 0, 48}}, {"width", 12}, {"height", 2.6}}}};
  for (int i = 0; i < 10; ++i) good["maps"].push_back(map);
  // The undamaged document has to pass first. Otherwise a refusal further down could come from the
  // base document and not from the damage under test.
  ASSERT_TRUE(game::parseSeason(good.dump(), "s.json").ok());
  {
    // Opponents and moving obstacles keep their scene values.
    auto doc = good;
    // Only map 1 gets these entries. The other nine have no opponents or obstacles key at all, so
    // this also shows that both lists are optional.
    doc["maps"][1]["opponents"] = {
        {{"kind", "chaser"}, {"position", {2, 0, 20}}, {"zone", {6, 4, 10}}, {"speed", 1.5}},
        {{"kind", "glass_box"}, {"position", {0, 1, 12}}, {"break", "high"}}};
    doc["maps"][1]["obstacles"] = {
        {{"kind", "block"},
         {"center", {0, 0.5, 30}},
         {"size", {3, 1, 0.6}},
         {"motion", {{"type", "slide"}, {"axis", "x"}, {"speed", 2}, {"limit", 3}}}}};
    auto parsed = game::parseSeason(doc.dump(), "s.json");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    const game::MapData& m = parsed.value().maps[1];
    // The sizes are asserted before the elements are indexed, since reading past the end of a
    // short list would be undefined behaviour.
    ASSERT_EQ(m.opponents.size(), 2u);
    EXPECT_EQ(m.opponents[0].zone, glm::vec3(6, 4, 10));
    EXPECT_FLOAT_EQ(m.opponents[0].speed, 1.5f);
    // The JSON key is "break", the field it lands in is breakChance.
    EXPECT_EQ(m.opponents[1].breakChance, "high");
    ASSERT_EQ(m.obstacles.size(), 1u);
    EXPECT_EQ(m.obstacles[0].motion.type, "slide");
    EXPECT_FLOAT_EQ(m.obstacles[0].motion.limit, 3.0f);
  }

  // One row of the table: what labels a failure, damage edits a copy of the good document in
  // place, and message is the whole error expected, not a part of it.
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
         // Only the height is zero. The message names the size as a whole, not the single number
         // in it.
         j["maps"][1]["finish"]["size"] = {14, 0, 8};
       },
       "s.json.maps[1].finish.size: sizes must be positive"},
      {"unknown obstacle",
       [](auto& j) {
         // Three opening braces are needed for a list holding one object: the list, the object,
         // then its first pair. Centre and size are valid, so the unknown kind is the only thing
         // to refuse.
         j["maps"][2]["obstacles"] = {{{"kind", "lava"}, {"center", {0, 0, 0}}, {"size", {1, 1, 1}}}};
       },
       "s.json.maps[2].obstacles[0].kind: wall, brick or block"},
      {"unknown motion",
       [](auto& j) {
         j["maps"][2]["obstacles"] = {
             {{"kind", "block"}, {"center", {0, 0, 0}}, {"size", {1, 1, 1}}, {"motion", {{"type", "hop"}}}}};
       },
       "s.json.maps[2].obstacles[0].motion.type: one of none, slide, spin, swing, grow, blink"},
      {"unknown glass draw",
       [](auto& j) {
         j["maps"][4]["opponents"] = {{{"kind", "glass_box"}, {"position", {0, 1, 9}}, {"break", "always"}}};
       },
       "s.json.maps[4].opponents[0].break: one of zero, low, normal, high"},
      {"flat chaser zone",
       [](auto& j) {
         j["maps"][5]["opponents"] = {{{"kind", "chaser"}, {"position", {0, 0, 9}}, {"zone", {6, 0, 6}}}};
       },
       "s.json.maps[5].opponents[0].zone: sizes must be positive"},
      {"season 0", [](auto& j) { j["season"] = 0; }, "s.json.season: a season number from 1 to 100"},
      {"pro map 5", [](auto& j) { j["pro"] = 5; }, "s.json.pro: a pro map number from 1 to 4"},
      {"spider defender",
       [](auto& j) {
         j["maps"][6]["opponents"] = {{{"kind", "defender"}, {"position", {0, 0, 9}}, {"spider", true}}};
       },
       "s.json.maps[6].opponents[0].spider: only a chaser can be a spider"},
      {"loop turned inside out",
       [](auto& j) {
         // Each number is acceptable by itself and only the pair is wrong, so the message points
         // at the loop and not at one of its keys.
         j["maps"][7]["loops"] = {{{"block", {{"center", {5, 0.6, 20}}, {"size", {1, 1, 1}}}},
                                   {"around", {7, 0.6, 20}},
                                   {"min", 4},
                                   {"max", 2}}};
       },
       "s.json.maps[7].loops[0]: min must be below max"},
  };
  for (const Case& c : cases) {
    // A new copy for each row keeps the damage from adding up; with a shared document the second
    // row would still have nine maps.
    auto doc = good;
    c.damage(doc);
    auto parsed = game::parseSeason(doc.dump(), "s.json");
    ASSERT_FALSE(parsed.ok()) << c.what;
    EXPECT_EQ(parsed.error(), c.message) << c.what;
  }
  EXPECT_EQ(game::parseSeason("{", "s.json").error(), "s.json: not valid JSON");
  // Only part of this message is compared, unlike in the rows above.
  EXPECT_NE(game::loadSeason("/nonexistent/season9.json").error().find("cannot be read"), std::string::npos);
}

// Sizes, counts and speeds far past a playable map are refused like any other damage: a goal or a
// field 1e8 m wide would make the scene builders' loops (a net cord every metre, a stripe every
// 4 m, seats every 2 m) run away, as floats that large no longer advance by 1.
TEST(LevelData, SizesCountsAndSpeedsPastTheirBoundsAreRefused) {
  nlohmann::json map = {{"start", {0, 0.3, 0}},
                        {"field", {{"center", {0, -0.5, 24}}, {"size", {14, 1, 56}}}},
                        {"finish", {{"center", {0, 1, 42}}, {"size", {14, 2, 8}}}},
                        {"goal", {{"center", {0, 1, 49}}, {"size", {12, 2, 3}}}},
                        {"uprights", {{"center", {0, 0, 48}}, {"width", 12}, {"height", 2.6}}}};
  auto good = nlohmann::json::parse(R"({"season": 2, "map_spacing": 60, "maps": []})");
  for (int i = 0; i < 10; ++i) good["maps"].push_back(map);
  // Builds an obstacle that is valid apart from the motion handed in, so a refusal can only
  // concern that motion.
  auto block = [](nlohmann::json motion) {
    return nlohmann::json{
        {"kind", "block"}, {"center", {0, 0.5, 30}}, {"size", {1, 1, 1}}, {"motion", motion}};
  };
  // Two limits are tried from both sides: a field length of 200 passes and 1e8 fails, 64 obstacles
  // pass and 65 fail. The spacing of 1e300 is too large for a float and the season 2147483648 is
  // one above the largest 32-bit int, so a check made after narrowing would not see the number in
  // the file.
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> change;
    const char* message;  // empty: accepted, at the bound
  } cases[] = {
      {"field 1e8 long", [](auto& j) { j["maps"][0]["field"]["size"][2] = 1e8; },
       "s.json.maps[0].field.size: must be from 0 to 200"},
      {"field at the bound", [](auto& j) { j["maps"][0]["field"]["size"][2] = 200; }, ""},
      {"goal 1e8 wide", [](auto& j) { j["maps"][1]["uprights"]["width"] = 1e8; },
       "s.json.maps[1].uprights.width: must be from 0 to 50"},
      {"goal volume 1e8", [](auto& j) { j["maps"][1]["goal"]["size"][0] = 1e8; },
       "s.json.maps[1].goal.size: must be from 0 to 200"},
      {"start far away", [](auto& j) { j["maps"][2]["start"][0] = -1e30; },
       "s.json.maps[2].start: must be from -1000 to 1000"},
      {"spacing 1e300", [](auto& j) { j["map_spacing"] = 1e300; },
       "s.json.map_spacing: must be from 0 to 1000"},
      {"65 obstacles",
       [&](auto& j) {
         // The map has no obstacles key yet. Indexing it creates a null value, and the first
         // push_back turns that into an array.
         for (int i = 0; i < 65; ++i) j["maps"][3]["obstacles"].push_back(block({{"type", "none"}}));
       },
       "s.json.maps[3].obstacles: at most 64 entries"},
      {"64 obstacles",
       [&](auto& j) {
         for (int i = 0; i < 64; ++i) j["maps"][3]["obstacles"].push_back(block({{"type", "none"}}));
       },
       ""},
      {"chaser at 1e6 m/s",
       [](auto& j) {
         j["maps"][4]["opponents"] = {{{"kind", "chaser"}, {"position", {0, 0, 9}}, {"speed", 1e6}}};
       },
       "s.json.maps[4].opponents[0].speed: must be from 0 to 50"},
      {"spin at 1e9 degrees/s",
       [&](auto& j) {
         // The range is signed, so a large negative speed must be refused as well as a large
         // positive one.
         j["maps"][5]["obstacles"] = {block({{"type", "spin"}, {"speed", -1e9}})};
       },
       "s.json.maps[5].obstacles[0].motion.speed: must be from -1000 to 1000"},
      {"blink of a year",
       [&](auto& j) {
         j["maps"][5]["obstacles"] = {block({{"type", "blink"}, {"on", 3.2e7}})};
       },
       "s.json.maps[5].obstacles[0].motion.on: must be from 0 to 600"},
      {"press 1e6 m wide",
       [](auto& j) {
         j["maps"][6]["presses"] = {{{"center", {0, 0, 20}}, {"gap", 1e6}}};
       },
       "s.json.maps[6].presses[0].gap: must be from 0 to 200"},
      {"geyser every frame",
       [](auto& j) {
         // Zero is excluded for this interval, hence a message other than the usual "from 0 to"
         // range.
         j["maps"][6]["hazards"] = {{{"position", {0, 0, 20}}, {"every", 0}}};
       },
       "s.json.maps[6].hazards[0].every: must be positive"},
      {"spawner at 1e5 m/s",
       [](auto& j) {
         j["maps"][6]["path_spawners"] = {{{"position", {0, 0, 20}}, {"speed", 1e5}}};
       },
       "s.json.maps[6].path_spawners[0].speed: must be from 0 to 50"},
      {"brick wall of 1e9 columns",
       [](auto& j) {
         j["maps"][6]["bricks"] = {{{"center", {0, 0, 20}}, {"columns", 1e9}}};
       },
       "s.json.maps[6].bricks[0].columns: must be from 1 to 16"},
      {"65 teleporter exits",
       [](auto& j) {
         nlohmann::json exits = nlohmann::json::array();
         for (int i = 0; i < 65; ++i) exits.push_back({0, 0.3, 20});
         j["maps"][6]["teleporters"] = {
             {{"entry", {{"center", {0, 1, 10}}, {"size", {2, 2, 2}}}}, {"exits", exits}}};
       },
       "s.json.maps[6].teleporters[0].exits: a list of 1 to 64 positions"},
      {"force of 1e9 N",
       [](auto& j) {
         j["maps"][6]["force_fields"] = {{{"center", {0, 1, 10}}, {"size", {2, 2, 2}}, {"force", 1e9}}};
       },
       "s.json.maps[6].force_fields[0].force: must be from -10000 to 10000"},
      {"growth of 1e6 times",
       [&](auto& j) {
         j["maps"][5]["obstacles"] = {block({{"type", "grow"}, {"max", 1e6}})};
       },
       "s.json.maps[5].obstacles[0].motion.max: must be from 1 to 30"},
      {"unknown clip",
       [](auto& j) {
         // The first clip is accepted, so the index in the message has to be 1, the place of the
         // second.
         j["maps"][7]["sounds"] = {{{"position", {0, 1, 10}}, {"clips", {"crowd", "roar"}}}};
       },
       "s.json.maps[7].sounds[0].clips[1]: not one of the game's clips"},
      {"rising block without a trigger",
       [](auto& j) {
         j["maps"][7]["rising"] = {{{"block", {{"center", {0, -1, 10}}, {"size", {2, 2, 2}}}}}};
       },
       "s.json.maps[7].rising[0].bridges: at least one trigger volume"},
      {"rocks spread the wrong way",
       [](auto& j) {
         j["maps"][7]["rocks"] = {
             {{"trigger", {{"center", {0, 1, 10}}, {"size", {2, 2, 2}}}}, {"spread", {2, -2}}}};
       },
       "s.json.maps[7].rocks[0].spread: the first number must not be above the second"},
      {"65 shooters",
       [](auto& j) {
         for (int i = 0; i < 65; ++i) j["maps"][8]["shooters"].push_back({{"position", {6, 0, 10}}});
       },
       "s.json.maps[8].shooters: at most 64 entries"},
      {"kick of 1e20 N",
       [](auto& j) {
         // This key belongs to the season and not to a map, so the path in the message has no maps
         // index.
         j["kick"] = {{"final_force", 1e20}};
       },
       "s.json.kick.final_force: must be from -10000 to 10000"},
      {"ball of 1e38 kg",
       [](auto& j) {
         // 1e38 is still a finite float, so a test for overflow alone would let it through.
         j["ball"] = {{"mass", 1e38}};
       },
       "s.json.ball.mass: must be from 0 to 1000"},
      {"season 2^31", [](auto& j) { j["season"] = 2147483648LL; },
       "s.json.season: a season number from 1 to 100"},
  };
  for (const Case& c : cases) {
    auto doc = good;
    c.change(doc);
    auto parsed = game::parseSeason(doc.dump(), "s.json");
    // An empty message marks a row that must be accepted. The error text after the check is only
    // evaluated when the check fails, so error() is not called on a good result.
    if (*c.message == '\0') {
      EXPECT_TRUE(parsed.ok()) << c.what << ": " << parsed.error();
    } else {
      ASSERT_FALSE(parsed.ok()) << c.what;
      EXPECT_EQ(parsed.error(), c.message) << c.what;
    }
  }

  // The brackets are balanced, so the text is well-formed JSON and depth is its only fault of
  // form. The document has no maps either, yet the nesting is what gets reported, so depth is
  // judged before content.
  std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
  EXPECT_EQ(game::parseSeason(R"({"season": 1, "x": )" + deep + "}", "s.json").error(),
            "s.json: nested deeper than 64 levels");
}
