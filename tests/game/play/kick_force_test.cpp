// The kick's force, read from one physics step of a ball floating free (no gravity, no ground).

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/play/foot_ball_handler.hpp"

using namespace vandrel;

namespace {

struct FreeBall {
  FreeBall() {
    engine::Object& o = world.create("Soccer Ball");
    engine::RigidBodySettings body;
    body.mass = 2.0f;
    body.useGravity = false;
    rigid = &o.add<engine::RigidBody>(body);
    o.add<engine::Collider>(engine::Collider::sphere(0.3f));
    ball = &o.add<game::FootBallHandler>();
    ball->ShootForceStart = 10.0f;
    ball->UpForceStart = 100.0f;
    world.tick(1.0 / 60);  // the scene start restores the start values
    world.tick(0.5);       // and the attempt starts
  }
  // The force of one kick, from the velocity change of the step that applied it.
  glm::vec3 kickForce() {
    ball->endShooting = false;
    ball->LoseDone = false;
    ball->RePosCalled = true;             // keeps a missed-shot timer from resetting the ball mid-test
    rigid->setVelocity(glm::vec3(5.0f));  // replaced by the kick, not added to
    ball->ShootTap();
    world.tick(0.02);
    return rigid->velocity() * rigid->mass() / 0.02f;
  }
  engine::World world;
  engine::RigidBody* rigid = nullptr;
  game::FootBallHandler* ball = nullptr;
};

}  // namespace

TEST(KickForce, OrdinaryKicksDrawTheLiftFromATenthToAllAndTheFinalKickFromAbout0645) {
  FreeBall f;
  struct Case {
    bool finalKick;
    float low, high;
  } cases[] = {{false, 10.0f, 100.0f}, {true, 100.0f / 1.55f, 100.0f}};
  for (const Case& c : cases) {
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 300; ++i) {
      f.ball->lastShoot = c.finalKick;
      glm::vec3 force = f.kickForce();
      EXPECT_NEAR(std::abs(force.x), 100.0f, 0.5f) << "10 x ShootForce across";
      EXPECT_NEAR(force.z, 100.0f, 0.5f) << "10 x ShootForce forward";
      lo = std::min(lo, force.y);
      hi = std::max(hi, force.y);
    }
    EXPECT_GE(lo, c.low - 0.5f);
    EXPECT_LE(hi, c.high + 0.5f);
    EXPECT_LT(lo, c.low + 0.1f * (c.high - c.low)) << "the draw reaches near the low end";
    EXPECT_GT(hi, c.high - 0.1f * (c.high - c.low)) << "and near the high end";
  }
}

TEST(KickForce, TheBalloonKickLiftsStraightUp) {
  FreeBall f;
  f.rigid->setVelocity({3.0f, 0.0f, 3.0f});
  f.ball->BalloonShoot();
  f.world.tick(0.02);
  glm::vec3 force = f.rigid->velocity() * f.rigid->mass() / 0.02f;
  EXPECT_NEAR(force.x, 0.0f, 0.01f);
  EXPECT_NEAR(force.y, 140.0f, 0.5f);
  EXPECT_NEAR(force.z, 0.0f, 0.01f);
}
