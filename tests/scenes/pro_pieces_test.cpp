// The pieces only the pro maps' files carry, as the season builder places them: the pro twins of
// the rising blocks, the spider chaser, presses that thud where they meet, and looping blocks; and
// the shipped pro files themselves.

#include <gtest/gtest.h>

#include "engine/audio/sound_source.hpp"
#include "engine/physics/collider.hpp"
#include "game/play/level/housekeeping.hpp"
#include "game/play/level/motion.hpp"
#include "game/play/obstacles/obstacle_manager.hpp"
#include "game/play/obstacles/presses.hpp"
#include "game/play/obstacles/rising_obstacle.hpp"
#include "game/play/opponents/ai_handler.hpp"
#include "game/play/opponents/spider.hpp"
#include "play_fixture.hpp"
#include "scenes/season_scene.hpp"

using namespace vandrel;

namespace {

// Parses a season built from one repeated map, loads it as a scene and looks up Map0's children by
// name to see which components the builder gave them. The fixture does the loading before each of
// its tests, so they begin with a ready map. Movement is checked by stepping the world a sixtieth
// of a second at a time and sampling positions and sound. The last test builds no scene: it reads
// the shipped pro files and counts their pieces.
constexpr const char* kMap = R"({
  "start": [0, 0.3, 0],
  "field": {"center": [0, -0.5, 24], "size": [14, 1, 56]},
  "finish": {"center": [0, 1, 42], "size": [14, 2, 8]},
  "goal": {"center": [0, 1.2, 49.5], "size": [12, 2.4, 3]},
  "uprights": {"center": [0, 0, 48], "width": 12, "height": 2.6},
  "opponents": [{"kind": "chaser", "spider": true, "position": [3, 0, 15], "zone": [6, 4, 7], "speed": 1.5}],
  "rising": [{"block": {"center": [0, -0.9, 18], "size": [4, 1.8, 0.6]},
              "bridges": [{"center": [0, 1, 15], "size": [14, 2, 1]}]}],
  "presses": [{"center": [0, 0, 28], "gap": 3, "wall": [0.6, 1.5, 2.5], "speed": 4, "sound": true}],
  "loops": [{"block": {"center": [5, 0.6, 36], "size": [1.4, 1.2, 0.6]}, "around": [7, 0.6, 36],
             "speed": 2, "min": 1.5, "max": 4.5}]
})";

class ProPieces : public ::testing::Test {
 protected:
  // A fatal assertion here makes gtest skip the test body, so the tests may use map without
  // checking it.
  void SetUp() override {
    std::string maps;
    // Puts a comma before every copy but the first, giving a JSON array of kMapsPerSeason equal
    // maps.
    for (int i = 0; i < game::kMapsPerSeason; ++i) maps += std::string(i ? "," : "") + kMap;
    auto parsed = game::parseSeason(R"({"season": 8, "pro": 2, "map_spacing": 60, "maps": [)" + maps + "]}",
                                    "pro2.json");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    game::SeasonData data = parsed.value();
    EXPECT_EQ(data.pro, 2);
    w.loadSeasonData("ProPiecesTest", data);
    map = w.world().find("Map0");
    ASSERT_TRUE(map);
  }
  playtest::PlayWorld w;
  // Not owned: it points into the world held by w.
  engine::Object* map = nullptr;
};

}  // namespace

TEST_F(ProPieces, RisingBlocksAreTheProTwinsAndTheChaserIsASpider) {
  using namespace game::play;
  engine::Object* rising = map->findChild("RisingBlock");
  ASSERT_TRUE(rising);
  // The same sort of entry in a season without "pro" builds RisingObstaclesMain and
  // ColliderBridgeMain instead.
  EXPECT_TRUE(rising->get<RisingObstacle>());
  EXPECT_TRUE(map->findChild("RisingBlock/Bridge")->get<ColliderBridge>());

  auto* chaser = map->findChild("ChaserZone")->get<AiHandler>();
  ASSERT_TRUE(chaser && chaser->spider);
  engine::Object* agent = chaser->CurrentAiAgent.get();
  ASSERT_TRUE(agent && agent->childCount() > 0);
  EXPECT_TRUE(agent->compareTag("Defence"));
  EXPECT_TRUE(agent->child(0)->get<Spider>()) << "the spider's model is its first child";
}

TEST_F(ProPieces, APressThudsWhereItsWallsMeetAndALoopingBlockGoesOutAndBack) {
  using namespace game::play;
  engine::Object* press = map->findChild("Press");
  ASSERT_TRUE(press);
  auto* thud = press->findChild("PressThud");
  ASSERT_TRUE(thud && thud->get<HitSoundManager>());
  EXPECT_FALSE(thud->get<engine::SoundSource>()->isPlaying());
  // The walls are the press's first two children; setting ActiveMove starts them without sending a
  // ball into the press.
  for (std::size_t i = 0; i < 2; ++i) press->child(i)->get<ObstacleManager>()->ActiveMove = true;
  bool thudded = false;  // 1.5 m for each wall to close, at 4 m/s
  for (int i = 0; i < 60; ++i) {
    w.run(1.0 / 60.0);
    // Latched on each frame, because a short thud may be over before the loop ends.
    thudded = thudded || thud->get<engine::SoundSource>()->isPlaying();
  }
  // With a gap of 3 and walls 0.6 thick the centres start at +1.8 and -1.8. Closing 1.5 m each
  // brings them to +0.3 and -0.3, one wall thickness apart.
  EXPECT_NEAR(press->child(0)->transform().localPosition().x - press->child(1)->transform().localPosition().x,
              0.6f, 1e-3f)
      << "shut, face to face";
  EXPECT_TRUE(thudded);

  engine::Object* block = map->findChild("LoopBlock");
  ASSERT_TRUE(block && block->get<LoopMovement>());
  engine::Object* centre = block->get<LoopMovement>()->centerObject.get();
  ASSERT_TRUE(centre);
  float nearest = 1e9f, farthest = 0.0f;
  // The 3 m between min and max take 1.5 s at 2 m/s, so these 5 s hold a full trip out and back
  // wherever the block starts.
  for (int i = 0; i < 300; ++i) {
    w.run(1.0 / 60.0);
    float d = glm::distance(block->transform().position(), centre->transform().position());
    nearest = std::min(nearest, d);
    farthest = std::max(farthest, d);
  }
  EXPECT_NEAR(farthest, 4.5f, 0.1f);
  EXPECT_NEAR(nearest, 1.5f, 0.1f);
}

TEST(ProMapFiles, FourFilesOfTenLevelsCarryEveryProPiece) {
  for (int pro = 1; pro <= game::kProMaps; ++pro) {
    auto loaded = game::loadSeason(game::proMapFile(pro));
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_EQ(loaded.value().pro, pro);
    // Counted afresh for each file: a piece may be missing from single maps, yet each file needs
    // it at least once.
    int rising = 0, presses = 0, runners = 0, spiders = 0, loops = 0;
    for (const game::MapData& m : loaded.value().maps) {
      rising += int(m.rising.size());
      runners += int(m.runners.size());
      loops += int(m.loops.size());
      // Adds the flag itself, so silent presses do not count.
      for (const auto& p : m.presses) presses += p.sound;
      for (const auto& o : m.opponents) spiders += o.spider;
    }
    EXPECT_GT(rising, 0) << "pro " << pro;
    EXPECT_GT(presses, 0) << "pro " << pro;
    EXPECT_GT(runners, 0) << "pro " << pro;
    EXPECT_GT(spiders, 0) << "pro " << pro;
    EXPECT_GT(loops, 0) << "pro " << pro;
  }
}
