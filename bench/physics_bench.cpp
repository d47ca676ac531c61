// Cost of one physics step (and of 10,000) for a level-sized scene: one ball, 50 boxes, 10
// triggers, a ground and four walls. Boxes are static scenery, or dynamic boxes that may sleep.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"

using namespace vandrel;
using engine::Collider;
using engine::Object;
using engine::RigidBody;
using engine::World;

namespace {

constexpr double kStep = engine::Time::kFixedStep;

// Kicks the ball every second, alternately left and right, so that it keeps meeting things.
struct Kicker : engine::Component {
  int steps = 0;
  bool right = false;
  void onFixedUpdate() override {
    if (++steps % 50) return;
    auto* body = object().get<RigidBody>();
    body->setVelocity({0, 0, 0});
    body->setAngularVelocity({0, 0, 0});
    right = !right;
    body->addForce({right ? 150.0f : -150.0f, 80.0f, 300.0f});
  }
};

std::unique_ptr<World> levelScene(bool dynamicBoxes) {
  auto world = std::make_unique<World>();
  Object& ground = world->create("Ground");
  ground.transform().setPosition({0, -0.5f, 20});
  ground.add<Collider>(Collider::box({20, 1, 60}));
  const glm::vec3 wallPositions[] = {{-10, 1, 20}, {10, 1, 20}, {0, 1, -10}, {0, 1, 50}};
  const glm::vec3 wallSizes[] = {{1, 2, 60}, {1, 2, 60}, {20, 2, 1}, {20, 2, 1}};
  for (int i = 0; i < 4; ++i) {
    Object& wall = world->create("Wall" + std::to_string(i));
    wall.transform().setPosition(wallPositions[i]);
    wall.add<Collider>(Collider::box(wallSizes[i]));
  }
  for (int i = 0; i < 50; ++i) {
    Object& box = world->create("Box" + std::to_string(i));
    box.setTag("Defence");
    box.transform().setPosition({float(i % 10) * 1.8f - 8.0f, 0.5f, 4.0f + float(i / 10) * 8.0f});
    box.add<Collider>(Collider::box({0.8f, 1, 0.8f}));
    if (dynamicBoxes) box.add<RigidBody>(engine::RigidBodySettings{.mass = 2.0f});
  }
  for (int i = 0; i < 10; ++i) {
    Object& zone = world->create("Zone" + std::to_string(i));
    zone.setTag("DistanceMedal");
    zone.transform().setPosition({0, 1, float(i) * 4.0f});
    zone.add<Collider>(Collider::box({20, 2, 1}, true));
  }
  Object& ball = world->create("Soccer Ball");
  ball.transform().setPosition({0, 0.5f, 0});
  ball.add<RigidBody>(engine::RigidBodySettings{.drag = 0.1f});
  ball.add<Collider>(Collider::sphere(0.5f));
  ball.add<Kicker>();
  for (int i = 0; i < 50; ++i) world->tick(kStep);  // settle
  return world;
}

// One frame holding one fixed step: the components' step callbacks, the Bullet step, contacts.
void BM_PhysicsStep(benchmark::State& state) {
  auto world = levelScene(state.range(0) != 0);
  for (auto _ : state) world->tick(kStep);
  state.SetLabel(state.range(0) ? "dynamic boxes" : "static boxes");
}
BENCHMARK(BM_PhysicsStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Whole frames of one fixed step each, as the game runs them (components, physics, contacts).
void BM_TenThousandSteps(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto world = levelScene(state.range(0) != 0);
    state.ResumeTiming();
    for (int i = 0; i < 10000; ++i) world->tick(kStep);
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.SetLabel(state.range(0) ? "dynamic boxes" : "static boxes");
}
BENCHMARK(BM_TenThousandSteps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
