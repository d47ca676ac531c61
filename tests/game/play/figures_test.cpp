// The figures made of primitives and the animators that move them.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"
#include "engine/scene3d/mesh_renderer.hpp"
#include "game/play/figures/rig.hpp"

using namespace vandrel;
using engine::Object;
using engine::World;
namespace play = game::play;

namespace {
// Every tick is 1/60 s, so the frame counts below translate directly into clip time: 60 frames are
// one second, 6 are 0.1 s.
void runFrames(World& world, int frames) {
  for (int i = 0; i < frames; ++i) world.tick(1.0 / 60.0);
}
}  // namespace

TEST(Rig, FiguresAreDrivenByTheirAnimators) {
  for (play::Figure f :
       {play::Figure::Keeper, play::Figure::Defender, play::Figure::Spider, play::Figure::Footballer})
    EXPECT_TRUE(play::figureController(f)->problems().empty());

  World world;
  Object& keeper = world.create("GoalKeeper");
  // This half turn also flips the sideways axis: the model's own +x points along world -x, which
  // is why a dive to the left is checked as a negative world x.
  keeper.transform().setEulerAngles({0, 180, 0});  // facing down the field, toward the ball
  Object& model = play::buildFigure(keeper, play::Figure::Keeper);
  EXPECT_EQ(keeper.child(0), &model);
  auto* animator = model.get<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_NE(model.findChild("Hips/ArmL/ArmLMesh")->get<engine::MeshRenderer>(), nullptr);
  // The bools choose the state, so idle is cleared along with setting Left, both before the next
  // tick.
  animator->setBool("idle", false);
  animator->setBool("Left", true);
  runFrames(world, 60);
  EXPECT_EQ(animator->currentStateName(), "Left");
  EXPECT_LT(model.transform().position().x, -1.0f) << "dived to the player's left";

  Object& spider = world.create("Spider");
  auto* legs = play::buildFigure(spider, play::Figure::Spider).get<engine::Animator>();
  Object* leg = spider.findChild("Model/Body/LegL0");
  ASSERT_NE(leg, nullptr);
  legs->setBool("isWalking", true);
  // After 0.1 s the leg is in mid-stride, so its angle differs from the rest pose.
  runFrames(world, 6);
  EXPECT_EQ(legs->currentStateName(), "Walk");
  EXPECT_GT(std::abs(leg->transform().localEulerAngles().y), 1.0f);
  legs->setBool("isWalking", false);
  // A single frame has to be enough to leave the walk.
  runFrames(world, 1);
  EXPECT_EQ(legs->currentStateName(), "Idle");

  Object& shooter = world.create("Character");
  auto* kick = play::buildFigure(shooter, play::Figure::Footballer).get<engine::Animator>();
  kick->setEnabled(false);
  kick->setEnabled(true);
  // The restart puts the kick at its beginning, so that the 27 frames below really read the pose
  // at 0.45 s.
  kick->restart();
  runFrames(world, 27);  // 0.45 s: the leg is drawn back
  // Euler angles may come back in the range 0 to 360, so 300 is read as -60 before the comparison.
  float swing = shooter.findChild("Model/Hips/LegR")->transform().localEulerAngles().x;
  EXPECT_LT(swing > 180.0f ? swing - 360.0f : swing, -50.0f);
  // By now about 1.1 s have passed and the kick must have returned to Idle by itself, with no
  // parameter set.
  runFrames(world, 40);
  EXPECT_EQ(kick->currentStateName(), "Idle");
}
