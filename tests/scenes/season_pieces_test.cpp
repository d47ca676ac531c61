// The season scene builder places what a level file names: opponents with their behaviour and
// scene values, moving blocks, the season's colours and the dressing.

#include <gtest/gtest.h>

#include "base/numbers.hpp"
#include "engine/audio/sound_source.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/colliding_particles.hpp"
#include "engine/scene3d/camera.hpp"
#include "engine/scene3d/mesh_renderer.hpp"
#include "engine/scene3d/world_text.hpp"
#include "engine/ui/text_label.hpp"
#include "game/play/common/camera_shake.hpp"
#include "game/play/dressing/stadium.hpp"
#include "game/play/level/brick_handler.hpp"
#include "game/play/level/gates.hpp"
#include "game/play/level/housekeeping.hpp"
#include "game/play/level/motion.hpp"
#include "game/play/obstacles/falling_rocks.hpp"
#include "game/play/obstacles/obstacle_manager.hpp"
#include "game/play/obstacles/presses.hpp"
#include "game/play/obstacles/rising_obstacle.hpp"
#include "game/play/opponents/ai_box.hpp"
#include "game/play/opponents/ai_handler.hpp"
#include "game/play/opponents/goal_keeper_ai.hpp"
#include "game/play/opponents/police_shooting.hpp"
#include "play_fixture.hpp"
#include "scenes/build_list.hpp"
#include "scenes/season_look.hpp"
#include "scenes/season_scene.hpp"

using namespace vandrel;
using game::play::ObstacleManager;

namespace {

// Loads a season whose maps all repeat one level description, then compares Map0's named children
// with the numbers in that description. Static values are read straight after loading, while
// sliding, the crowd, the camera shake and the play time are checked after stepping the world.
// Pieces held only as templates, such as rocks, sprays and tumbleweed, are instantiated so that
// their components can be read. The expected numbers are written out again in the tests, so a
// change to the description has to be repeated there.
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
     "motion": {"type": "blink", "on": 1.2, "off": 0.8}},
    {"kind": "block", "center": [4, 0.6, 36], "size": [3, 1.2, 0.4], "colours": [[1, 0, 0], [0, 0, 1]],
     "motion": {"type": "swing", "axis": "y", "speed": 40, "limit": 25, "angle": 10, "delay": 2}},
    {"kind": "block", "center": [-4, 0.6, 36], "size": [1, 1.2, 0.4],
     "motion": {"type": "grow", "axis": "x", "speed": 0.5, "max": 3, "reverse": true}}
  ],
  "shooters": [{"position": [6, 0, 14], "zone": [8, 4, 9], "every": 1.25, "bullet_speed": 7}],
  "rising": [{"block": {"center": [0, -0.9, 18], "size": [4, 1.8, 0.6]},
              "bridges": [{"center": [0, 1, 15], "size": [14, 2, 1]}],
              "height": 1.7, "speed": 3.5, "delay": 0.75}],
  "rocks": [{"trigger": {"center": [0, 1, 12], "size": [14, 2, 1]}, "ahead": 6, "height": 9,
             "spread": [-1, 2], "twice": true}],
  "hazards": [{"position": [-3, 0, 21], "every": 2.5, "speed": 7}],
  "presses": [{"center": [0, 0, 28], "gap": 5, "wall": [0.6, 1.5, 2.5], "speed": 1.5, "delay": 0.4}],
  "runners": [{"wall": {"center": [2, 0.5, 30], "size": [3, 1, 0.5]},
               "activator": {"center": [0, 1, 27], "size": [14, 2, 1]},
               "stop": {"center": [2, 1, 38], "size": [4, 2, 1]}, "speed": 2.5}],
  "bricks": [{"center": [-2, 0, 32], "columns": 3, "rows": 2}],
  "gates": [{"gate": {"center": [0, 0.8, 39], "size": [14, 1.6, 0.4]},
             "button": {"center": [0, 1, 37], "size": [14, 2, 1]}}],
  "force_fields": [{"center": [3, 1, 24], "size": [3, 2, 3], "force": -12}],
  "teleporters": [{"entry": {"center": [-5, 1, 10], "size": [2, 2, 2]}, "exits": [[0, 0.3, 20], [1, 0.3, 22]]}],
  "tumbleweed": [{"position": [7, 0, 25], "to": -7, "every": 3.5, "first": 0.2, "speed": 2.2}],
  "path_spawners": [{"position": [0, 0, 40], "size": [1, 1, 1], "every": 0.4, "speed": 3, "life": 5}],
  "sounds": [{"position": [0, 2, 45], "clips": ["crowd", "whistle"], "volume": 0.3}]
})";

// Gives each test its own world and a freshly loaded scene, so a test may move or destroy pieces
// without touching the others.
class SeasonPieces : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string maps;
    for (int i = 0; i < game::kMapsPerSeason; ++i) maps += std::string(i ? "," : "") + kMap;
    auto parsed = game::parseSeason(R"({"season": 6, "map_spacing": 60, "maps": [)" + maps + "]}", "t.json");
    // A fatal failure in SetUp keeps gtest from running the test body, where map is used without a
    // check.
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    game::SeasonData data = parsed.value();
    w.loadSeasonData("PiecesTest", data);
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
  // The entry's zone becomes the size of the collider on the handler's own object, not on the
  // defender.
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
  // Collects movers in child order, which follows the order of the file's obstacles: slide, blink,
  // swing, grow. Only direct children are searched, so press walls, which sit under their press,
  // stay out.
  for (std::size_t i = 0; i < map->childCount(); ++i)
    if (auto* m = map->child(i)->get<ObstacleManager>()) movers.push_back(m);
  // The indexes below depend on this count: another mover placed directly under the map would
  // shift them.
  ASSERT_EQ(movers.size(), 4u);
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
  // Must be the season number that SetUp writes into the parsed text.
  const scenes::SeasonLook& look = scenes::seasonLook(6);
  EXPECT_EQ(map->findChild("Field")->get<engine::MeshRenderer>()->materialColour(), look.pitch);
  EXPECT_EQ(engine::Camera::main(w.world())->clearColour(), look.sky);
  // Two seasons with the same sky would let the comparison above pass with the wrong season's
  // look.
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

// Each entry of the level file becomes its component, with the values the file gives it.
TEST_F(SeasonPieces, EveryHazardEntryBuildsItsComponentWithItsValues) {
  using namespace game::play;
  // Looks below Map0 only; a slash in the name reaches a grandchild, as in "Gate/Door".
  auto on = [&](const char* name) { return map->findChild(name); };
  // Pairs a key of the level file with the checks for it. Each check is a lambda returning void,
  // as gtest's ASSERT macros need; a failed ASSERT leaves just that lambda, so the remaining
  // entries are still checked.
  struct Case {
    const char* entry;
    std::function<void()> check;
  } cases[] = {
      {"swing and grow",
       [&] {
         std::vector<ObstacleManager*> movers;
         for (std::size_t i = 0; i < map->childCount(); ++i)
           if (auto* m = map->child(i)->get<ObstacleManager>()) movers.push_back(m);
         ASSERT_EQ(movers.size(), 4u);
         // Third in the file's list; its "angle" lands in BasicAngel and its "delay" in
         // randomTimeToMove.
         ObstacleManager& swing = *movers[2];
         EXPECT_TRUE(swing.ActiveRotate && swing.ActiveLimitRotate);
         EXPECT_FLOAT_EQ(swing.LimitRotate, 25.0f);
         EXPECT_FLOAT_EQ(swing.BasicAngel, 10.0f);
         EXPECT_FLOAT_EQ(swing.randomTimeToMove, 2.0f);
         ASSERT_EQ(swing.ColorRange.size(), 2u);
         glm::vec4 c = swing.object().get<engine::MeshRenderer>()->materialColour();
         EXPECT_TRUE(c == swing.ColorRange[0] || c == swing.ColorRange[1]) << "one of its colours is drawn";
         ObstacleManager& grow = *movers[3];
         EXPECT_TRUE(grow.ActiveScale && grow.ReverseAtMax);
         EXPECT_FLOAT_EQ(grow.MaxScale, 3.0f);
       }},
      {"shooters",
       [&] {
         auto* s = on("Shooter")->get<PoliceShooting>();
         ASSERT_TRUE(s && s->Pivot && s->StartPos);
         EXPECT_FLOAT_EQ(s->ShootTime, 1.25f);
         EXPECT_EQ(s->object().get<engine::Collider>()->settings().size, glm::vec3(8, 4, 9));
       }},
      {"rising",
       [&] {
         // This season has no "pro" number, so the block gets the plain component; a pro season
         // gets RisingObstacle from the same kind of entry.
         auto* r = on("RisingBlock")->get<RisingObstaclesMain>();
         ASSERT_TRUE(r && r->obstacle);
         EXPECT_TRUE(r->multipleObstacles);
         EXPECT_FLOAT_EQ(r->yLimit, 1.7f);
         EXPECT_FLOAT_EQ(r->speed, 3.5f);
         EXPECT_FLOAT_EQ(r->reposDelay, 0.75f);
         EXPECT_TRUE(r->obstacle.get()->compareTag("Defence"));
         EXPECT_TRUE(on("RisingBlock/Bridge")->get<ColliderBridgeMain>());
       }},
      {"rocks",
       [&] {
         auto* f = on("DropZone")->get<FallingObjectTrigger>();
         ASSERT_TRUE(f);
         // "ahead" 6 and "height" 9 become the z and y offsets, and the pair in "spread" the
         // lowest and highest x.
         EXPECT_FLOAT_EQ(f->zOffset, 6.0f);
         EXPECT_FLOAT_EQ(f->yOffset, 9.0f);
         EXPECT_FLOAT_EQ(f->minX, -1.0f);
         EXPECT_FLOAT_EQ(f->maxX, 2.0f);
         EXPECT_TRUE(f->twice);
         // The trigger holds only a template, so a rock is made to look at it. At z 500 it is far
         // from Map0, whose field ends at 24 + 28 = 52.
         engine::Object* rock = w.world().instantiate(f->_object, {0, 30, 500});
         ASSERT_TRUE(rock && rock->get<FallingObstacleManager>());
         EXPECT_TRUE(rock->compareTag("Defence"));
         engine::Object* debris = w.world().instantiate(rock->get<FallingObstacleManager>()->objectParticles);
         ASSERT_TRUE(debris);
         EXPECT_TRUE(debris->get<particleCollision>() && debris->get<engine::CollidingParticleEmitter>());
         w.world().destroy(*rock);
       }},
      {"hazards",
       [&] {
         // Hazards and path spawners share this component; what differs is the template in
         // Obstacle, a particle spray here and a moving block there.
         auto* g = on("Geyser")->get<BallPathGenerator>();
         ASSERT_TRUE(g);
         EXPECT_FLOAT_EQ(g->timer, 2.5f);
         engine::Object* spray = w.world().instantiate(g->Obstacle);
         ASSERT_TRUE(spray && spray->get<particleCollision>());
         // The file's speed belongs to the particles, not to the generator, and so is read from an
         // instance.
         EXPECT_FLOAT_EQ(spray->get<engine::CollidingParticleEmitter>()->settings.speed, 7.0f);
       }},
      {"presses",
       [&] {
         auto* p = on("Press")->get<PressTrigger>();
         ASSERT_TRUE(p);
         // The stored speed is a fifth of the file's: 1.5 becomes 0.3, and times 5 it gives the
         // metres per second back.
         EXPECT_FLOAT_EQ(p->speed * 5.0f, 1.5f) << "m/s, as the walls' movers step";
         EXPECT_FLOAT_EQ(p->reposDelay, 0.4f);
         // At least two, not exactly two: the walls come first and a press may have further
         // children, such as the thud of one with "sound".
         ASSERT_GE(p->object().childCount(), 2u);
         float x0 = p->object().child(0)->transform().localPosition().x;
         // Half the gap plus half a wall's thickness: 5 / 2 + 0.6 / 2 = 2.8.
         EXPECT_FLOAT_EQ(x0, 2.8f) << "wall 0 on +x, closing toward -x";
         EXPECT_FLOAT_EQ(p->object().child(1)->transform().localPosition().x, -x0);
       }},
      {"runners",
       [&] {
         auto* m = on("Runner")->get<MovingTrigger>();
         ASSERT_TRUE(m);
         EXPECT_FLOAT_EQ(m->speed, 2.5f);
         // Start and stop zones are separate objects that must point at this very runner, hence
         // the comparison of addresses.
         EXPECT_EQ(on("RunnerStart")->get<MovingTriggerActivator>()->movingTrigger.get(), m);
         EXPECT_EQ(on("RunnerStop")->get<CloseGate>()->movingTriggerTarget.get(), m);
       }},
      {"bricks",
       [&] {
         auto* b = on("Bricks")->get<BrickHandler>();
         ASSERT_TRUE(b && b->wall());
         EXPECT_EQ(b->wall()->childCount(), 6u) << "3 columns x 2 rows";
         EXPECT_TRUE(b->wall()->child(0)->compareTag("Brick"));
       }},
      {"gates",
       [&] {
         auto* g = on("GateButton")->get<GateButtonManager>();
         ASSERT_TRUE(g);
         EXPECT_EQ(g->Gate.get(), on("Gate"));
         EXPECT_TRUE(on("Gate")->get<engine::Animator>());
         EXPECT_TRUE(on("Gate/Door")->compareTag("Wall"));
       }},
      {"force_fields", [&] { EXPECT_FLOAT_EQ(on("ForceField")->get<GravitySystem>()->Gforce, -12.0f); }},
      {"teleporters",
       [&] {
         auto* t = on("Teleporter")->get<TransformManager>();
         ASSERT_TRUE(t);
         ASSERT_EQ(t->Destination.size(), 2u);
         // Exits are written relative to the map, so the destination adds the map's own position.
         // The second exit must also stay second in the list.
         EXPECT_EQ(t->Destination[1], map->transform().position() + glm::vec3(1, 0.3f, 22));
       }},
      {"tumbleweed",
       [&] {
         auto* t = on("TumbleweedSpawner")->get<Tumbleweed>();
         ASSERT_TRUE(t);
         EXPECT_FLOAT_EQ(t->spawnTime, 3.5f);
         EXPECT_FLOAT_EQ(t->speed, 2.2f);
         EXPECT_NEAR(on("TumbDestroyer")->transform().position().x, -7.0f, 1e-4);
         // The direction is read from the weed, not from its spawner, so one has to be made.
         engine::Object* weed = w.world().instantiate(t->tumbleweed);
         ASSERT_TRUE(weed);
         EXPECT_TRUE(weed->get<TumbleweedMovement>()->right) << "from +7 to -7 rolls along -x";
       }},
      {"path_spawners",
       [&] {
         auto* g = on("PathSpawner")->get<BallPathGenerator>();
         ASSERT_TRUE(g);
         EXPECT_FLOAT_EQ(g->timer, 0.4f);
         engine::Object* block = w.world().instantiate(g->Obstacle, {0, 0.5f, 500});
         ASSERT_TRUE(block);
         EXPECT_TRUE(block->compareTag("Defence"));
         // The entry's "life" of 5 becomes the timer on the block, while the spawner's own timer
         // holds the 0.4 from "every".
         EXPECT_FLOAT_EQ(block->get<DestroyerTimer>()->timer, 5.0f);
         // The file gives a positive 3; the builder turns the sign.
         EXPECT_LT(block->get<ObstacleManager>()->MoveSpeed, 0.0f) << "toward the ball";
       }},
      {"sounds",
       [&] {
         engine::Object* s = on("RandomSound");
         ASSERT_TRUE(s && s->get<RandomSoundPlay>());
         ASSERT_EQ(s->childCount(), 2u);
         // Two bools add up to the number of active children. Either clip may be the chosen one,
         // so the test fixes how many play and not which.
         EXPECT_EQ(s->child(0)->activeSelf() + s->child(1)->activeSelf(), 1) << "one of them plays";
         EXPECT_FLOAT_EQ(s->child(1)->get<engine::SoundSource>()->settings().volume, 0.3f);
       }},
  };
  for (const Case& c : cases) {
    // Adds the entry's name to any failure inside the check, since all checks run through the one
    // call below.
    SCOPED_TRACE(c.entry);
    ASSERT_TRUE(map) << c.entry;
    c.check();
  }
}

// The play scene shakes the camera for the rocks, sounds the glass, moves two thirds of the crowd
// and counts the play time into "Timer".
TEST_F(SeasonPieces, TheSceneShakesSoundsMovesTheCrowdAndCountsPlayTime) {
  using namespace game::play;
  engine::Object* shaker = w.world().find("Shaker");
  ASSERT_TRUE(shaker && shaker->get<Shake>());
  auto* effect = engine::Camera::main(w.world())->object().get<CameraShakeEffect>();
  ASSERT_TRUE(effect);
  // Shaker and camera are separate objects; the call is made on one and its result is read from
  // the other after two frames.
  shaker->get<Shake>()->ReShake();
  w.frames(2);
  EXPECT_TRUE(effect->shaking());
  EXPECT_NE(effect->offset(), glm::vec3(0.0f));

  EXPECT_FALSE(map->findChild("GlassBox")->get<AiBox>()->glassAudio.empty());
  EXPECT_TRUE(w.world()
                  .instantiate(map->findChild("GlassBox")->get<AiBox>()->glassAudio)
                  ->get<engine::SoundSource>());

  w.run(1.0);
  int still = 0, moving = 0;
  for (const char* stand : {"Map0/StandLeft/Viewers", "Map0/StandRight/Viewers"}) {
    engine::Object* viewers = w.world().find(stand);
    ASSERT_TRUE(viewers);
    // Viewers who stand still have a mover too, but a disabled one, so enabled() sorts them; the
    // loop relies on each viewer having the component.
    for (std::size_t i = 0; i < viewers->childCount(); ++i)
      (viewers->child(i)->get<ObstacleManager>()->enabled() ? moving : still)++;
  }
  // Keeps the share below from being taken over too few viewers, or over none, which would divide
  // by zero.
  ASSERT_GT(still + moving, 40);
  // The cast makes it a real division. Of 60 viewers, 13 to 27 standing still would pass, around
  // an expected 20.
  EXPECT_NEAR(double(still) / (still + moving), 1.0 / 3.0, 0.12);

  auto* timer = w.world().find("UICanvas/PlayTime")->get<TimerForTest>();
  ASSERT_TRUE(timer);
  w.run(1.2);
  // At least 2.2 s have been run by now. With one store each second the last value is about 2,
  // while a single store at 1 s would fall short of 1.5.
  EXPECT_GT(w.prefs().getFloat("Timer"), 1.5f) << "stored every second of play";
  // The label is compared with the running timer, not with the stored value, which can lag by up
  // to a second.
  EXPECT_EQ(timer->timerText.get()->text, base::persianDigits(TimerForTest::format(timer->timer)));
}
