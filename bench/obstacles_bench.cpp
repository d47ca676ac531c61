// Cost of one frame (one physics step) of a season scene's opponents and obstacles: ten maps, each
// with 10 movers, 2 glass boxes, a chasing defender, a shooter and a rising block, plus scenery.

#include <benchmark/benchmark.h>

#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/scene3d/mesh_renderer.hpp"
#include "game/play/ball_controller.hpp"
#include "game/play/obstacles/obstacle_manager.hpp"
#include "game/play/obstacles/rising_obstacle.hpp"
#include "game/play/opponents/ai_box.hpp"
#include "game/play/opponents/ai_handler.hpp"
#include "game/play/opponents/police_shooting.hpp"

namespace {

using namespace vandrel;
using namespace vandrel::game::play;

// Fills a world with a tagged ball and ten copies of the same map, then times ticks of exactly one
// fixed step. The obstacles name what they spawn by string, so the templates are registered before
// the maps are placed. The ball's controller adds no behaviour of its own; it gives the ball
// object a BallController component.
struct BenchController : engine::Component, game::BallController {};

void build(engine::World& world) {
  world.subsystem<engine::PhysicsWorld>();
  // The names "Block" and "Figure" must match the strings given to the obstacles below.
  world.registerTemplate("Block", [](engine::Object& b) {
    b.add<engine::Collider>(engine::Collider::box({2, 2, 1}));
  });
  world.registerTemplate("Figure", [](engine::Object& f) {
    f.add<engine::Collider>(engine::Collider::box({1, 2, 1}));
  });
  engine::Object& ball = world.create(game::kBallObjectName);
  ball.setTag("Player");
  ball.add<engine::RigidBody>();
  ball.add<engine::Collider>(engine::Collider::sphere(0.5f));
  ball.add<BenchController>();
  auto place = [&](const char* name, glm::vec3 at, const std::function<void(engine::Object&)>& fill) {
    world.instantiate(fill, name, at);
  };
  // Maps stand 100 units apart along z, so the spawner of map 3 is at 300 + 60 = 360.
  for (int map = 0; map < 10; ++map) {
    // The 30 seats of a map carry a renderer and no collider, which makes 300 objects that add
    // nothing to the physics step.
    float z = 100.0f * float(map);
    for (int i = 0; i < 30; ++i)  // scenery without behaviour
      place("Seat", {40, 0, z + float(i)}, [](engine::Object& o) { o.add<engine::MeshRenderer>(); });
    for (int i = 0; i < 10; ++i)
      place("Mover", {float(i) - 5, 1, z + 20}, [](engine::Object& o) {
        o.add<engine::MeshRenderer>();
        o.add<engine::Collider>(engine::Collider::box({1, 1, 1}));
        auto& m = o.add<ObstacleManager>();
        // Rotation, movement and limited movement are all switched on, so a mover does each kind
        // of work.
        m.ActiveRotate = m.ActiveMove = m.ActiveLimitMove = true;
        m.SelectAxis = ObstacleManager::EnumAxis::X;
      });
    for (int i = 0; i < 2; ++i)
      place("GlassBox", {float(i) * 4 - 2, 1, z + 40}, [](engine::Object& o) {
        // The trigger sphere is active from the start, while the solid box is added switched off.
        o.add<engine::Collider>(engine::Collider::sphere(1.2f, true));
        o.add<engine::Collider>(engine::Collider::box({2, 2, 2})).setEnabled(false);
        o.add<AiBox>().ai = "Figure";
      });
    place("Spawner", {0, 0, z + 60}, [](engine::Object& o) {
      o.add<engine::Collider>(engine::Collider::box({10, 4, 10}, true));
      o.add<AiHandler>().AiAgent = "Figure";
    });
    place("Police", {5, 0, z + 70}, [](engine::Object& o) {
      o.add<engine::Collider>(engine::Collider::box({10, 4, 10}, true));
      o.add<PoliceShooting>();
    });
    place("Rising", {0, -2, z + 80}, [](engine::Object& o) {
      o.add<engine::Collider>(engine::Collider::box({4, 4, 2}, true));
      o.add<RisingObstaclesMain>().obstacleTemplate = "Block";
    });
  }
}

void BM_FrameOfTenMapsOfObstacles(benchmark::State& state) {
  engine::World world;
  build(world);
  // An untimed first step, so that work done once for new objects stays out of the figures.
  world.tick(engine::Time::kFixedStep);
  for (auto _ : state) world.tick(engine::Time::kFixedStep);
  state.counters["components"] = static_cast<double>(world.liveComponentCount());
}
BENCHMARK(BM_FrameOfTenMapsOfObstacles)->Unit(benchmark::kMicrosecond);

}  // namespace
