// The season scene builder places what a level file names: opponents with their behaviour and
// scene values, moving blocks, the season's colours and the dressing.

#include <gtest/gtest.h>

#include "engine/physics/collider.hpp"
#include "engine/scene3d/camera.hpp"
#include "engine/scene3d/mesh_renderer.hpp"
#include "engine/scene3d/world_text.hpp"
#include "game/play/dressing/stadium.hpp"
#include "game/play/obstacles/obstacle_manager.hpp"
#include "game/play/opponents/ai_box.hpp"
#include "game/play/opponents/ai_handler.hpp"
#include "game/play/opponents/goal_keeper_ai.hpp"
#include "play_fixture.hpp"
#include "scenes/build_list.hpp"
#include "scenes/season_look.hpp"
#include "scenes/season_scene.hpp"

using namespace vandrel;
using game::play::ObstacleManager;

namespace {

constexpr const char* kMap = R"({
  "start": [0, 0.3, 0],
  "field": {"center": [0, -0.5, 24], "size": [14, 1, 56]},
  "finish": {"center": [0, 1, 42], "size": [14, 2, 8]},
  "goal": {"center": [0, 1.2, 49.5], "size": [12, 2.4, 3]},
  "uprights": {"center": [0, 0, 48], "width": 12, "height": 2.6},
  "opponents": [
    {"kind": "chaser", "position": [3, 0, 15], "zone": [6, 4, 7], "speed": 1.5},
    {"kind": "glass_box", "position": [-2, 0, 20], "break": "high"},
    {"kind": "keeper", "position": [0, 0, 47.3]},
    {"kind": "defender", "position": [1, 0, 30]}
  ],
  "obstacles": [
    {"kind": "block", "center": [0, 0.6, 25], "size": [2, 1.2, 0.6],
     "motion": {"type": "slide", "axis": "x", "speed": 2, "limit": 3}},
    {"kind": "block", "center": [0, 0.4, 33], "size": [3, 0.8, 0.4],
     "motion": {"type": "blink", "on": 1.2, "off": 0.8}}
  ]
})";

class SeasonPieces : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string maps;
    for (int i = 0; i < game::kMapsPerSeason; ++i) maps += std::string(i ? "," : "") + kMap;
    auto parsed = game::parseSeason(R"({"season": 6, "map_spacing": 60, "maps": [)" + maps + "]}", "t.json");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    game::SeasonData data = parsed.value();
    int index = w.world().scenes().count();
    w.world().scenes().add("PiecesTest",
                           [data](engine::World& world) { scenes::buildSeasonScene(world, data); });
    w.prefs().setInt("LoadLevelNumber", 0);
    w.world().loadSceneNow(index);
    w.run(0.6);
    map = w.world().find("Map0");
    ASSERT_TRUE(map);
  }
  playtest::PlayWorld w;
  engine::Object* map = nullptr;
};

}  // namespace

TEST_F(SeasonPieces, OpponentsCarryTheirBehaviourAndSceneValues) {
  auto* chaser = map->findChild("ChaserZone")->get<game::play::AiHandler>();
  ASSERT_TRUE(chaser);
  EXPECT_FLOAT_EQ(chaser->Speed, 1.5f);
  EXPECT_EQ(chaser->object().get<engine::Collider>()->settings().size, glm::vec3(6, 4, 7));
  ASSERT_TRUE(chaser->CurrentAiAgent) << "the defender stands at its spawner from the start";
  EXPECT_TRUE(chaser->CurrentAiAgent.get()->compareTag("Defence"));

  auto* box = map->findChild("GlassBox")->get<game::play::AiBox>();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->breakPossibility, game::play::BreakPossibility::High);
  EXPECT_TRUE(box->ai_agent) << "a figure inside";

  engine::Object* keeper = map->findChild("Keeper");
  ASSERT_TRUE(keeper);
  EXPECT_TRUE(keeper->get<game::play::GoalKeeperAI>());
  EXPECT_EQ(keeper->get<game::play::GoalKeeperAI>()->Goalkeeper, "Keeper") << "replaced by a fresh one";
  EXPECT_TRUE(map->findChild("Defender")->compareTag("Defence"));
}

TEST_F(SeasonPieces, MovingBlocksSlideWithinTheirLimitsAndBlink) {
  std::vector<ObstacleManager*> movers;
  for (std::size_t i = 0; i < map->childCount(); ++i)
    if (auto* m = map->child(i)->get<ObstacleManager>()) movers.push_back(m);
  ASSERT_EQ(movers.size(), 2u);
  ObstacleManager& slide = *movers[0];
  EXPECT_TRUE(slide.ActiveMove && slide.ActiveLimitMove);
  EXPECT_TRUE(slide.object().compareTag("Defence"));
  float low = 1e9f, high = -1e9f;
  for (int i = 0; i < 240; ++i) {
    w.frames(1);
    float x = slide.transform().position().x;
    low = std::min(low, x), high = std::max(high, x);
  }
  // 2 m/s for 4 s reaches both limits of +-3 m.
  EXPECT_NEAR(low, -3.0f, 0.15f);
  EXPECT_NEAR(high, 3.0f, 0.15f);
  EXPECT_TRUE(movers[1]->ActiveHideSystem);
  EXPECT_FLOAT_EQ(movers[1]->OnTime, 1.2f);
}

TEST_F(SeasonPieces, TheSeasonWearsItsColoursAndNumbersItsLevels) {
  const scenes::SeasonLook& look = scenes::seasonLook(6);
  EXPECT_EQ(map->findChild("Field")->get<engine::MeshRenderer>()->materialColour(), look.pitch);
  EXPECT_EQ(engine::Camera::main(w.world())->clearColour(), look.sky);
  EXPECT_NE(scenes::seasonLook(1).sky, look.sky);
  // Level numbers along the field, one per map, as the season's scene numbers them.
  int scene = w.world().activeSceneIndex();
  for (int i : {0, 9})
    EXPECT_EQ(w.ball().Maps[std::size_t(i)].get()->findChild("LevelNumber")->get<engine::WorldText>()->text(),
              game::play::StadiumVisualHandler::labelText(i, scene, scenes::kSeasonCount, false));
  // Stands with a crowd once the camera is near.
  w.run(1.0);
  engine::Object* viewers = w.world().find("Map0/StandLeft/Viewers");
  ASSERT_TRUE(viewers);
  EXPECT_GT(viewers->childCount(), 10u);
}
