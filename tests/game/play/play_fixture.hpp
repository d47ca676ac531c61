#pragma once
// Small play scenes for the opponent, obstacle and dressing tests: a ball named "Soccer Ball" with
// a test controller whose flags a test sets, and helpers to build objects before they wake up.

#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/play/ball_controller.hpp"

namespace vandrel::test {

constexpr double kStep = engine::Time::kFixedStep;

struct TestController : engine::Component, game::BallController {
  bool captionShowing = false;
  int crashes = 0;
  bool goalCaptionShowing() const override { return captionShowing; }
  void CollideAndDestroy() override { ++crashes; }
};

class PlayScene : public ::testing::Test {
 protected:
  engine::World world;
  engine::PhysicsWorld& physics = world.subsystem<engine::PhysicsWorld>();
  engine::Object& ball = makeBall();
  TestController& controller = *ball.get<TestController>();

  // A kinematic ball, moved by the test, that still enters and leaves trigger volumes.
  engine::Object& makeBall() {
    engine::Object& b = world.create(game::kBallObjectName);
    b.setTag("Player");
    b.transform().setPosition({0, 0.5f, -50});
    b.add<engine::RigidBody>(engine::RigidBodySettings{.useGravity = false, .isKinematic = true});
    b.add<engine::Collider>(engine::Collider::sphere(0.5f));
    b.add<TestController>();
    return b;
  }

  // An object filled by build before its components wake up (as a scene builder does it).
  engine::Object& make(std::string name, const glm::vec3& position,
                       const std::function<void(engine::Object&)>& build, engine::Object* parent = nullptr) {
    return world.instantiate(build, std::move(name), position, glm::quat(1, 0, 0, 0), parent);
  }

  void frames(int n, double dt = kStep) {
    for (int i = 0; i < n; ++i) world.tick(dt);
  }
  void seconds(double s, double dt = kStep) { frames(int(s / dt + 0.5), dt); }
  void moveBall(const glm::vec3& p) { ball.transform().setPosition(p); }
};

}  // namespace vandrel::test
