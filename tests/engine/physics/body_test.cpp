// Bodies: single-step forces, kicks that replace the motion, drag, gravity and kinematic switches,
// teleports, kinematic walls, and repeatable runs.

#include <cstring>

#include <gtest/gtest.h>

#include "physics_fixture.hpp"

using namespace vandrel;
using engine::Object;
using engine::PhysicsWorld;
using engine::RigidBody;
using engine::World;
using test::steps;

namespace {

// A ball of mass 2 without drag and with nothing beneath it, so the expected speeds can be worked
// out by hand. The members depend on their order: the world must exist before the references into
// it are bound.
struct FloatingBall : ::testing::Test {
  World world;
  PhysicsWorld& physics = world.subsystem<PhysicsWorld>();
  Object& ball = test::makeBall(world, {0, 5, 0}, {.mass = 2.0f, .drag = 0.0f, .angularDrag = 0.0f});
  RigidBody& body = *ball.get<RigidBody>();
};

}  // namespace

TEST_F(FloatingBall, OneForceStepChangesVelocityByForceTimesStepOverMass) {
  physics.setGravity({0, 0, 0});
  body.addForce({10, 0, -4});
  steps(world, 1);
  // 10 * 0.02 / 2 = 0.1 m/s.
  EXPECT_FLOAT_EQ(body.velocity().x, 10.0f * 0.02f / 2.0f);
  EXPECT_FLOAT_EQ(body.velocity().z, -4.0f * 0.02f / 2.0f);
  steps(world, 3);  // the force acted for one step only
  EXPECT_FLOAT_EQ(body.velocity().x, 0.1f);
  // All four steps count, the first included, because a step updates the velocity before it moves
  // the ball: 0.1 * 0.02 * 4 = 0.008 m.
  EXPECT_NEAR(ball.transform().position().x, 0.1f * 0.02f * 4, 1e-6);
}

TEST_F(FloatingBall, GravityAddsToTheForceAndCanBeSwitchedOff) {
  body.addForce({0, 100, 0});
  steps(world, 1);
  // The force gives 1 m/s upward and gravity takes 0.1962, which leaves about 0.804.
  EXPECT_NEAR(body.velocity().y, 100.0f * 0.02f / 2.0f - 9.81f * 0.02f, 1e-5);
  EXPECT_FLOAT_EQ(physics.gravity().y, -9.81f);

  // Switching gravity off does not take back speed already gained, so the ball is stopped first.
  body.setVelocity({0, 0, 0});
  body.setUseGravity(false);
  float y = ball.transform().position().y;
  steps(world, 10);
  EXPECT_FLOAT_EQ(body.velocity().y, 0.0f);
  EXPECT_FLOAT_EQ(ball.transform().position().y, y);
}

TEST_F(FloatingBall, ZeroingBothVelocitiesBeforeAForceReplacesTheMotion) {
  physics.setGravity({0, 0, 0});
  body.setVelocity({5, 1, 3});
  body.setAngularVelocity({2, 0, 7});
  steps(world, 2);
  body.setVelocity({0, 0, 0});
  body.setAngularVelocity({0, 0, 0});
  body.addForce({-50, 20, 100});
  steps(world, 1);
  // Only the new force's share may remain: -1 * 0.5, 0.2 and 1 m/s on the three axes, with nothing
  // left of the earlier 5, 1 and 3.
  EXPECT_FLOAT_EQ(body.velocity().x, -50.0f * 0.02f / 2.0f);
  EXPECT_FLOAT_EQ(body.velocity().y, 20.0f * 0.02f / 2.0f);
  EXPECT_FLOAT_EQ(body.velocity().z, 100.0f * 0.02f / 2.0f);
  EXPECT_EQ(body.angularVelocity(), glm::vec3(0.0f));
}

TEST_F(FloatingBall, ImpulseActsAtOnceAndDragSlowsEachStep) {
  physics.setGravity({0, 0, 0});
  body.addImpulse({4, 0, 0});
  // An impulse is divided by the mass without the step length, 4 / 2 = 2 m/s, and shows before any
  // step has run.
  EXPECT_FLOAT_EQ(body.velocity().x, 2.0f);
  body.setDrag(5.0f);
  steps(world, 1);
  // Drag divides the speed: 2 / 1.1 = 1.818. Multiplying by 1 - 0.1 would give 1.8, which is
  // outside the tolerance.
  EXPECT_NEAR(body.velocity().x, 2.0f / (1.0f + 5.0f * 0.02f), 1e-4);
}

TEST_F(FloatingBall, KinematicBodyIgnoresGravityAndForcesAndFollowsItsTransform) {
  body.setKinematic(true);
  body.addForce({1000, 0, 0});
  steps(world, 5);
  EXPECT_EQ(ball.transform().position(), glm::vec3(0, 5, 0));
  ball.transform().setPosition({1, 5, 0});
  steps(world, 1);
  EXPECT_EQ(ball.transform().position(), glm::vec3(1, 5, 0));
  // Back to dynamic: it falls from where it was put.
  body.setKinematic(false);
  steps(world, 5);
  EXPECT_LT(ball.transform().position().y, 5.0f);
  // The earlier force must not have been saved up: 1000 * 0.02 / 2 would have sent the ball off at
  // 10 m/s along x.
  EXPECT_FLOAT_EQ(ball.transform().position().x, 1.0f);
}

TEST(Bodies, SleepingBallWakesForAKickAndTeleportsAreKept) {
  World world;
  test::makeGround(world);
  Object& ball = test::makeBall(world, {0, 0.5f, 0});
  RigidBody& body = *ball.get<RigidBody>();
  steps(world, 200);  // rests, then falls asleep
  EXPECT_TRUE(body.isSleeping());
  body.setVelocity({0, 0, 0});
  body.setAngularVelocity({0, 0, 0});
  body.addForce({0, 50, 500});
  steps(world, 1);
  EXPECT_FALSE(body.isSleeping());
  // 500 * 0.02 = 10 m/s, which holds for a ball of mass 1.
  EXPECT_NEAR(body.velocity().z, 500 * 0.02f, 1e-3);

  // Game code moves the ball: the body goes with it and does not snap back.
  ball.transform().setPosition({10, 3, 10});
  steps(world, 1);
  EXPECT_NEAR(ball.transform().position().x, 10.0f, 1e-3);
  // The move keeps the velocity, so at about 10 m/s the ball is some 0.2 m past z = 10 after one
  // step.
  EXPECT_GT(ball.transform().position().z, 10.0f);
}

TEST(Bodies, KinematicWallMovedByItsTransformPushesARestingBall) {
  struct Slide : engine::Component {
    void onFixedUpdate() override { transform().translate({0.05f, 0, 0}); }  // 2.5 m/s
  };
  World world;
  test::makeGround(world);
  Object& ball = test::makeBall(world, {0, 0.5f, 0});
  steps(world, 100);
  Object& wall = test::makeBox(world, "Wall", {-2, 1, 0}, {0.5f, 2, 4});
  wall.add<RigidBody>(engine::RigidBodySettings{.isKinematic = true});
  wall.add<Slide>();
  steps(world, 80);  // the wall travels 4 m
  // The wall goes from x = -2 to 2 and is 0.5 thick, so its front ends at 2.25. With a radius of
  // 0.5 the ball's centre belongs at 2.75 or beyond, and 0.05 of overlap is allowed.
  float wallFront = wall.transform().position().x + 0.25f;
  EXPECT_GE(ball.transform().position().x, wallFront + 0.5f - 0.05f);  // pushed ahead, not passed through
  // The ball must have taken on speed from the wall, not just have been shifted out of it.
  EXPECT_GT(ball.get<RigidBody>()->velocity().x, 1.0f);
}

TEST(Bodies, SpinningKinematicWallSweepsTheBallAside) {
  struct Spin : engine::Component {
    void onFixedUpdate() override { transform().rotate({0, 3.0f, 0}); }  // 150 degrees a second
  };
  World world;
  test::makeGround(world);
  Object& ball = test::makeBall(world, {2.0f, 0.5f, 1.0f});
  // The arm reaches 3 m to either side of its centre, and the ball is about 2.24 m away, so it is
  // within reach.
  Object& arm = test::makeBox(world, "Arm", {0, 1, 0}, {6, 2, 0.3f});
  arm.add<RigidBody>(engine::RigidBodySettings{.isKinematic = true});
  arm.add<Spin>();
  // 300 degrees in all. Both halves sweep, so half a turn is enough to cross the ball's place in
  // either direction.
  steps(world, 100);
  EXPECT_GT(glm::length(ball.transform().position() - glm::vec3(2.0f, 0.5f, 1.0f)), 1.0f);
}

namespace {

// A little scripted match: a ball kicked across boxes and a kinematic wall, a few times.
std::vector<glm::vec3> scriptedRun() {
  struct Mover : engine::Component {
    void onFixedUpdate() override { transform().translate({0, 0, 0.03f}); }
  };
  World world;
  test::makeGround(world);
  Object& ball = test::makeBall(world, {0, 0.5f, 0});
  std::vector<Object*> boxes;
  // Three layers of four boxes. Box 5 is in column 1 of layer 1, at x = 1.5 - 2 = -0.5 and y =
  // 1.5.
  for (int i = 0; i < 12; ++i) {
    Object& box = test::makeBox(world, "Box" + std::to_string(i),
                                {float(i % 4) * 1.5f - 2, 0.5f + float(i / 4), 6}, {1, 1, 1});
    box.add<RigidBody>(engine::RigidBodySettings{.mass = 0.5f});
    boxes.push_back(&box);
  }
  Object& wall = test::makeBox(world, "Wall", {3, 1, -2}, {1, 2, 1});
  wall.add<RigidBody>(engine::RigidBodySettings{.isKinematic = true});
  wall.add<Mover>();
  RigidBody& body = *ball.get<RigidBody>();
  for (int kick = 0; kick < 6; ++kick) {
    // Each kick starts from rest, wherever the last one left the ball; the sideways force changes
    // sign from kick to kick.
    body.setVelocity({0, 0, 0});
    body.setAngularVelocity({0, 0, 0});
    body.addForce({(kick % 2 ? 1.0f : -1.0f) * 80.0f, 60.0f, 400.0f});
    steps(world, 40);
  }
  // The ball comes first, then the boxes in the order they were made. Positions are copied because
  // the world ends with this function.
  std::vector<glm::vec3> out{ball.transform().position()};
  for (Object* b : boxes) out.push_back(b->transform().position());
  return out;
}

}  // namespace

TEST(Bodies, TheSameScriptedSceneEndsAtBitIdenticalPositions) {
  std::vector<glm::vec3> first = scriptedRun();
  std::vector<glm::vec3> second = scriptedRun();
  ASSERT_EQ(first.size(), second.size());
  // Compares bytes, which is stricter than ==: even 0.0 and -0.0 count as different. The sizes are
  // checked first because this reads the same length from both.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(glm::vec3)), 0);
  EXPECT_NE(first[0], glm::vec3(0, 0.5f, 0));  // the ball did move
}
