// The goalkeeper dives to the ball's side at a kick of the main-mode controller and is replaced in
// real time. (Its solid body in a dive: tests/scenes/keeper_dive_test.cpp.)

#include "engine/anim/animator.hpp"
#include "game/play/figures/rig.hpp"
#include "game/play/foot_ball_handler.hpp"
#include "game/play/opponents/goal_keeper_ai.hpp"
#include "game/play/play_fixture.hpp"

using namespace vandrel;
using game::play::GoalKeeperAI;

namespace {

class KeeperScene : public test::PlayScene {
 protected:
  engine::Object* goal = &world.create("Goal");
  // The main-mode controller, asleep: the keeper reads its flags, its own flow never runs.
  game::FootBallHandler& kicker = addKicker();
  game::FootBallHandler& addKicker() {
    auto& h = ball.add<game::FootBallHandler>();
    h.setEnabled(false);
    return h;
  }
  void SetUp() override {
    world.registerTemplate("Keeper", [](engine::Object& root) {
      root.add<engine::Collider>(engine::Collider::box({8, 3, 4}, true));  // the keeper's area
      game::play::buildFigure(root, game::play::Figure::Keeper);
      root.add<GoalKeeperAI>().Goalkeeper = "Keeper";
    });
    keeper = world.instantiate("Keeper", {0, 1, 10}, glm::quat(1, 0, 0, 0), goal);
    frames(2);
  }
  GoalKeeperAI& ai() { return *keeper.get()->get<GoalKeeperAI>(); }
  engine::Animator& anim() { return *keeper.get()->getInChildren<engine::Animator>(); }
  engine::Handle<engine::Object> keeper;
};

}  // namespace

TEST_F(KeeperScene, StartsIdleAndDivesTowardTheBallsSideAtTheKickInsideItsArea) {
  struct Case {
    float x;
    const char* dive;
  };
  for (Case c : {Case{1.5f, "Right"}, Case{-1.5f, "Left"}, Case{0.0f, "Left"}}) {
    SCOPED_TRACE(c.x);
    EXPECT_TRUE(anim().getBool("idle"));
    kicker.endShooting = true;  // a kick outside the area is no concern of the keeper
    frames(2);
    EXPECT_TRUE(anim().getBool("idle"));
    kicker.endShooting = false;
    moveBall({c.x, 0.5f, 9});
    frames(2);
    ASSERT_TRUE(ai().BallInArea);
    kicker.endShooting = true;
    frames(1);
    EXPECT_TRUE(anim().getBool(c.dive));
    int on = 0;
    for (const char* f : {"idle", "Left", "Right", "Run"}) on += anim().getBool(f);
    EXPECT_EQ(on, 1);
    EXPECT_FALSE(ai().BallInArea);
    // Replaced by a fresh idle keeper at its start pose.
    kicker.endShooting = false;
    moveBall({0, 0.5f, -50});
    seconds(5.1);
    ASSERT_FALSE(keeper);
    keeper = goal->findChild("Keeper");
    ASSERT_TRUE(keeper);
    EXPECT_EQ(keeper.get()->transform().position(), glm::vec3(0, 1, 10));
    frames(1);
  }
}

TEST_F(KeeperScene, AKickOfAnotherModesControllerLeavesItStanding) {
  world.destroy(kicker);
  moveBall({1.5f, 0.5f, 9});
  frames(2);
  ASSERT_TRUE(ai().BallInArea);
  controller.endShooting = true;  // the ball's other controller has kicked
  seconds(0.5);
  EXPECT_TRUE(anim().getBool("idle"));
  EXPECT_TRUE(ai().BallInArea);
}

TEST_F(KeeperScene, IsReplacedFiveRealSecondsAfterTheDiveEvenInSlowMotion) {
  moveBall({1, 0.5f, 9});
  frames(2);
  kicker.endShooting = true;
  frames(1);
  ASSERT_TRUE(anim().getBool("Right"));
  kicker.endShooting = false;
  moveBall({0, 0.5f, -50});
  world.setTimeScale(0.5);
  seconds(4.8);
  EXPECT_TRUE(keeper);  // 4.8 real seconds, 2.4 of game time
  seconds(0.3);
  EXPECT_FALSE(keeper);
  ASSERT_NE(goal->findChild("Keeper"), nullptr);
  frames(1);  // the fresh keeper's first frame
  EXPECT_TRUE(goal->findChild("Keeper")->getInChildren<engine::Animator>()->getBool("idle"));
}

TEST_F(KeeperScene, RunsAtTheBallWhileItIsInTheArea) {
  ai().RunBallSide = true;
  moveBall({2, 0.5f, 9});
  frames(2);
  EXPECT_TRUE(anim().getBool("Run"));
  float before = keeper.get()->transform().position().x;
  seconds(0.2);
  EXPECT_GT(keeper.get()->transform().position().x, before);  // toward the ball
  world.destroy(ball);
  frames(2);
  EXPECT_FALSE(ai().RunBallSide);  // the ball is gone: it stops running
}
