// The generic mover: swings, shuttles, growth, blinking, its start delay and its one-time set-up.

#include "game/play/obstacles/obstacle_manager.hpp"
#include "engine/scene3d/mesh_renderer.hpp"
#include "game/play/play_fixture.hpp"

using namespace vandrel;
using game::play::ObstacleManager;

namespace {

// Builds movers for the tests below. They count in steps of 0.1 s, so a speed of 50 degrees per
// second means 5 degrees a step.
class MoverScene : public test::PlayScene {
 protected:
  // The caller's settings run last inside the callback, when rotation, mesh and collider are
  // already there. They must be in place by the time make returns, as the delay test reads
  // MoveTimer before running a frame.
  ObstacleManager& makeMover(const std::function<void(ObstacleManager&)>& set, const glm::vec3& euler = {}) {
    engine::Object& o = make("Mover", {0, 0, 10}, [&](engine::Object& m) {
      m.transform().setLocalEulerAngles(euler);
      m.add<engine::MeshRenderer>();
      m.add<engine::Collider>(engine::Collider::box({1, 1, 1}));
      set(m.add<ObstacleManager>());
    });
    return *o.get<ObstacleManager>();
  }
};

}  // namespace

TEST(ObstacleAngles, AnglesOf180OrMoreLose360) {
  EXPECT_FLOAT_EQ(ObstacleManager::foldAngle(350.0f), -10.0f);
  EXPECT_FLOAT_EQ(ObstacleManager::foldAngle(180.0f), -180.0f);
  EXPECT_FLOAT_EQ(ObstacleManager::foldAngle(179.0f), 179.0f);
  // Here 360 is added, not taken off. Together the four cases put results from -180 inclusive to
  // 180 exclusive.
  EXPECT_FLOAT_EQ(ObstacleManager::foldAngle(-190.0f), 170.0f);
}

// The bounds are 10 - 30 = -20 and 10 + 30 = 40. The mover turns only after passing a bound, so
// each may be overshot by up to one step of 5 degrees.
TEST_F(MoverScene, ALimitedSwingStaysBetweenItsBoundsAroundTheBaseAngle) {
  ObstacleManager& m = makeMover([](ObstacleManager& o) {
    o.ActiveRotate = o.ActiveLimitRotate = true;
    o.LimitRotate = 30.0f;
    o.BasicAngel = 10.0f;
    o.RotateSpeed = 50.0f;  // 5 degrees a step
  });
  frames(1);
  EXPECT_NEAR(m.transform().localEulerAngles().y, 15.0f, 1e-3);  // the base angle and one step
  float lowest = 1e9f, highest = -1e9f;
  // 200 steps of 5 degrees make 1000 degrees of travel, about eight full swings of 120 degrees.
  for (int i = 0; i < 200; ++i) {
    frames(1);
    lowest = std::min(lowest, m.LimitAngel);
    highest = std::max(highest, m.LimitAngel);
  }
  EXPECT_NEAR(lowest, -20.0f, 5.01f);
  EXPECT_NEAR(highest, 40.0f, 5.01f);
  EXPECT_GE(lowest, -25.01f);
  EXPECT_LE(highest, 45.01f);
  // A quaternion and its negative are the same rotation, hence the absolute value: 1 means equal.
  glm::quat expected = glm::angleAxis(glm::radians(m.LimitAngel), glm::vec3(0, 1, 0));
  EXPECT_NEAR(std::abs(glm::dot(m.transform().localRotation(), expected)), 1.0f, 1e-4);
}

TEST_F(MoverScene, AStartAngleOf350CountsAsMinus10) {
  ObstacleManager& m = makeMover(
      [](ObstacleManager& o) {
        o.ActiveRotate = o.ActiveLimitRotate = true;
        o.LimitRotate = 5.0f;
        o.RotateSpeed = 10.0f;
      },
      {0, 350, 0});
  frames(1);
  // One step of 1 degree from -10 gives about -9. Taken as 350, the start would lie far above the
  // upper bound of 5.
  EXPECT_NEAR(m.LimitAngel, -10.0f, 1.01f);
  // Below the lower bound while rotating up: it rises into the swing and stays in it.
  frames(100);
  EXPECT_GE(m.LimitAngel, -6.01f);
  EXPECT_LE(m.LimitAngel, 6.01f);
}

TEST_F(MoverScene, TheStartDelayIsDrawnOnceForEveryAxisOfMotion) {
  ObstacleManager& now = makeMover([](ObstacleManager& o) {
    o.ActiveMove = true;
    o.SelectAxis = ObstacleManager::EnumAxis::X;
  });
  frames(1);
  EXPECT_GT(now.transform().position().x, 0.0f);  // starts at once
  // The delay is random, so one draw would say little. Twenty movers are tried, each destroyed
  // before the next.
  for (int i = 0; i < 20; ++i) {
    ObstacleManager& late = makeMover([](ObstacleManager& o) {
      o.ActiveMove = o.ActiveRotate = true;
      o.randomTimeToMove = 3.0f;
    });
    float delay = late.MoveTimer;
    ASSERT_GE(delay, 0.0f);
    ASSERT_LE(delay, 3.0f);
    // Stops short of the delay, then goes just past it. For a delay of 1.25 s this runs 10 frames,
    // to 1.0 s, and the three frames below reach 1.3 s.
    frames(int((delay - 0.1f) / test::kStep) - 1);
    // Position and angle must both still be untouched, then both have changed after the same three
    // frames: one delay holds back both motions. No axis was chosen, and y is the one that moves.
    EXPECT_EQ(late.transform().position().y, 0.0f);
    EXPECT_EQ(late.LimitAngel, 0.0f);
    frames(3);
    EXPECT_GT(late.transform().position().y, 0.0f);
    EXPECT_NE(late.LimitAngel, 0.0f);
    world.destroy(late.object());
  }
}

TEST_F(MoverScene, AShuttleTurnsAtItsLimits) {
  ObstacleManager& m = makeMover([](ObstacleManager& o) {
    o.ActiveMove = o.ActiveLimitMove = true;
    o.SelectAxis = ObstacleManager::EnumAxis::X;
    o.LimitMove = 2.0f;
    o.MoveSpeed = 2.0f;  // 0.2 a step
  });
  // 200 steps of 0.2 cover 40 m, five round trips of 8 m, so both ends are reached. The tolerance
  // allows one step of overshoot.
  float lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 200; ++i) {
    frames(1);
    lowest = std::min(lowest, m.transform().position().x);
    highest = std::max(highest, m.transform().position().x);
  }
  EXPECT_NEAR(highest, 2.0f, 0.21f);
  EXPECT_NEAR(lowest, -2.0f, 0.21f);
}

TEST_F(MoverScene, GrowthStopsAtItsMaximumOrTurnsBack) {
  ObstacleManager& stops = makeMover([](ObstacleManager& o) {
    o.ActiveScale = true;
    o.MaxScale = 2.0f;
    o.ScaleSpeed = 1.0f;  // 0.1 a step
  });
  frames(100);
  EXPECT_GE(stops.transform().localScale().y, 2.0f);
  // Ten steps of 0.1 lead from 1 to 2, but rounding may leave the sum just short and cost one more
  // step, hence 2.1.
  EXPECT_LE(stops.transform().localScale().y, 2.1f + 1e-4f);
  // Growth ends by zeroing the speed field itself, so the configured value is lost.
  EXPECT_EQ(stops.ScaleSpeed, 0.0f);

  ObstacleManager& pulses = makeMover([](ObstacleManager& o) {
    o.ActiveScale = o.ReverseAtMax = true;
    o.MaxScale = 2.0f;
    o.ScaleSpeed = 1.0f;
  });
  float lowest = 1e9f, highest = 0.0f;
  for (int i = 0; i < 100; ++i) {
    frames(1);
    lowest = std::min(lowest, pulses.transform().localScale().y);
    highest = std::max(highest, pulses.transform().localScale().y);
  }
  EXPECT_NEAR(highest, 2.1f, 0.11f);
  // The way back ends at the starting scale of 1, again passed by up to about a step.
  EXPECT_NEAR(lowest, 0.9f, 0.11f);
}

TEST_F(MoverScene, BlinkingHidesTheMeshAndItsShapeUnlessTheShapeStays) {
  for (bool stay : {false, true}) {
    ObstacleManager& m = makeMover([&](ObstacleManager& o) {
      o.ActiveHideSystem = true;
      o.OnTime = 1.0f;
      o.OffTime = 0.5f;
      o.StayCollider = stay;
    });
    auto* mesh = m.object().get<engine::MeshRenderer>();
    auto* shape = m.object().get<engine::Collider>();
    // The checks fall at 0.9, 1.1 and 1.6 s. With 1 s on and 0.5 s off, that is before hiding,
    // while hidden and after the return.
    seconds(0.9);
    EXPECT_TRUE(mesh->enabled());
    seconds(0.2);
    EXPECT_FALSE(mesh->enabled());
    EXPECT_EQ(shape->enabled(), stay);
    seconds(0.5);
    EXPECT_TRUE(mesh->enabled());
    EXPECT_TRUE(shape->enabled());
    world.destroy(m.object());
  }
}

TEST_F(MoverScene, SwitchedOffAndOnItKeepsItsSetUp) {
  ObstacleManager& m = makeMover([](ObstacleManager& o) {
    o.BasicAngel = 30.0f;
    o.MaxScale = 2.0f;
    o.ActiveScale = true;
    // Scaling is active but stands still, so any change seen below comes from the set-up and not
    // from growth.
    o.ScaleSpeed = 0.0f;
  });
  frames(1);
  m.object().setActive(false);
  m.object().setActive(true);
  frames(1);
  // If the base angle were applied a second time on switching on, this would read 60.
  EXPECT_NEAR(m.transform().localEulerAngles().y, 30.0f, 1e-3);
  EXPECT_FLOAT_EQ(m.MaxScale, 2.0f);
}
