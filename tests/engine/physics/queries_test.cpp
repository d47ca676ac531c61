// Ray casts (layers, triggers, reach, rays through screen points) and particles that report hits.

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/colliding_particles.hpp"
#include "engine/util/ray.hpp"
#include "physics_fixture.hpp"

using namespace vandrel;
using engine::Collider;
using engine::Object;
using engine::PhysicsWorld;
using engine::Ray;
using engine::RaycastQuery;
using engine::World;
using test::steps;

namespace {

// Along +z from the origin: a trigger at z 3, a gift box on layer 7 at z 6, a wall at z 10.
struct RayScene : ::testing::Test {
  World world;
  PhysicsWorld& physics = world.subsystem<PhysicsWorld>();
  Object& zone = test::makeBox(world, "Zone", {0, 0, 3}, {2, 2, 1}, true);
  Object& gift = test::makeBox(world, "Gift", {0, 0, 6}, {1, 1, 1});
  Object& wall = test::makeBox(world, "Wall", {0, 0, 10}, {4, 4, 1});
  const Ray forward{{0, 0, 0}, {0, 0, 2}};

  void SetUp() override { gift.setLayer(7); }
  std::string firstHit(const Ray& ray, RaycastQuery query = {}) {
    auto hit = physics.raycast(ray, query);
    return hit ? hit->object->name() : "";
  }
};

}  // namespace

TEST_F(RayScene, FirstHitCarriesObjectPointAndNormal) {
  auto hit = physics.raycast(forward);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &zone);  // triggers are hit unless the query says otherwise
  EXPECT_EQ(hit->collider, zone.get<Collider>());
  EXPECT_NEAR(hit->point.z, 2.5f, 1e-3);
  EXPECT_NEAR(hit->distance, 2.5f, 1e-3);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3);
}

TEST_F(RayScene, QueriesSkipTriggersMaskedLayersAndWhatIsOutOfReach) {
  struct Case {
    RaycastQuery query;
    std::string expected;
  };
  const std::uint32_t allButGift = engine::kAllLayers & ~(1u << 7);
  const Case cases[] = {
      {{.hitTriggers = false}, "Gift"},
      {{.layerMask = allButGift, .hitTriggers = false}, "Wall"},
      {{.maxDistance = 5.0f, .hitTriggers = false}, ""},
      {{.maxDistance = 2.0f}, ""},
      {{.layerMask = 1u << 7}, "Gift"},
  };
  for (const Case& c : cases) EXPECT_EQ(firstHit(forward, c.query), c.expected);
  EXPECT_EQ(firstHit({{0, 0, 0}, {0, 0, 0}}), "");  // no direction: no hit
}

TEST_F(RayScene, SwitchedOffShapesAndBodyShapesFollowTheirState) {
  gift.get<Collider>()->setEnabled(false);
  EXPECT_EQ(firstHit(forward, {.hitTriggers = false}), "Wall");
  gift.get<Collider>()->setEnabled(true);
  // A shape on a child of a body is found through the body, and named by its own object.
  Object& carrier = world.create("Carrier");
  carrier.transform().setPosition({5, 0, 0});
  carrier.add<engine::RigidBody>(engine::RigidBodySettings{.useGravity = false});
  Object& part = world.create("Part", &carrier);
  part.transform().setLocalPosition({0, 0, 1});
  part.add<Collider>(Collider::sphere(0.5f));
  auto hit = physics.raycast({{5, 0, -5}, {0, 0, 1}});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &part);
  EXPECT_NEAR(hit->point.z, 0.5f, 1e-3);
}

// A shape without a body follows its object and the objects above it, and stays put when
// nothing above it moves.
TEST_F(RayScene, ShapesWithoutABodyFollowEveryMoveAboveThem) {
  Object& stand = world.create("Stand");
  Object& seat = world.create("Seat", &stand);
  seat.transform().setLocalPosition({0, 0, 1});
  seat.add<Collider>(Collider::box({1, 1, 1}));
  auto seatAt = [&](float x) {
    steps(world, 1);
    auto hit = physics.raycast({{x, 20, 1}, {0, -1, 0}});
    return hit && hit->object == &seat;
  };
  EXPECT_TRUE(seatAt(0));
  steps(world, 3);  // nothing moves: still there
  EXPECT_TRUE(seatAt(0));
  stand.transform().setPosition({8, 0, 0});  // the parent moves, the seat with it
  EXPECT_FALSE(seatAt(0));
  EXPECT_TRUE(seatAt(8));
  seat.transform().setLocalScale({5, 1, 1});  // the seat itself grows
  EXPECT_TRUE(seatAt(10));
}

TEST_F(RayScene, ARayThroughTheScreenCentreHitsWhatTheCameraLooksAt) {
  glm::mat4 view = glm::lookAt(glm::vec3(0, 0, -5), glm::vec3(0, 0, 6), glm::vec3(0, 1, 0));
  glm::mat4 projection = glm::perspective(glm::radians(60.0f), 720.0f / 1280.0f, 0.1f, 1000.0f);
  glm::vec2 screen(720, 1280);
  Ray centre = engine::screenPointToRay(view, projection, screen * 0.5f, screen);
  EXPECT_NEAR(centre.direction.z, 1.0f, 1e-4);
  EXPECT_EQ(firstHit(centre, {.hitTriggers = false}), "Gift");
  // Near the top left corner the ray goes up and to the camera's left (+x when looking along +z).
  Ray corner = engine::screenPointToRay(view, projection, {10, 10}, screen);
  EXPECT_GT(corner.direction.y, 0.1f);
  EXPECT_GT(corner.direction.x, 0.05f);
  EXPECT_EQ(firstHit(corner, {.maxDistance = 12.0f, .hitTriggers = false}), "");
}

namespace {

struct HitCounter : engine::Component, engine::ParticleCollisionListener {
  std::vector<std::string> hits;
  void onParticleCollision(Object& other) override { hits.push_back(other.name()); }
};

}  // namespace

TEST(Particles, ParticlesThatReachTheBallReportItAndDie) {
  World world;
  test::makeGround(world);
  Object& ball = test::makeBall(world, {0, 0.5f, 5});
  Object& rocks = world.create("Rock Debris");
  rocks.transform().setPosition({0, 0.5f, 0});
  auto& emitter = rocks.add<engine::CollidingParticleEmitter>(engine::CollidingParticleSettings{
      .burstOnEnable = 6,
      .lifetime = 3.0f,
      .speed = 10.0f,
      .direction = {0, 0, 1},
      .spreadDegrees = 1.0f,
      .radius = 0.05f,
      .gravityScale = 0.0f,
  });
  auto& counter = rocks.add<HitCounter>();
  EXPECT_EQ(emitter.liveCount(), 6u);
  steps(world, 40);
  EXPECT_EQ(counter.hits, std::vector<std::string>(6, "Soccer Ball"));
  EXPECT_EQ(emitter.liveCount(), 0u);
  EXPECT_NEAR(ball.transform().position().z, 5.0f, 1e-4);  // particles do not push
}

TEST(Particles, ParticlesThatMissReportNothingAndExpire) {
  World world;
  test::makeBall(world, {0, 10.5f, 5}, {.useGravity = false});
  Object& rocks = world.create("Rock Debris");
  auto& emitter =
      rocks.add<engine::CollidingParticleEmitter>(engine::CollidingParticleSettings{.ratePerSecond = 50.0f,
                                                                                    .lifetime = 0.5f,
                                                                                    .speed = 4.0f,
                                                                                    .direction = {0, 0, -1},
                                                                                    .gravityScale = 1.0f});
  auto& counter = rocks.add<HitCounter>();
  steps(world, 50);  // one second: 50 emitted, those older than half a second gone
  EXPECT_TRUE(counter.hits.empty());
  EXPECT_NEAR(double(emitter.liveCount()), 25.0, 1.0);
  emitter.emitting = false;
  steps(world, 30);
  EXPECT_EQ(emitter.liveCount(), 0u);
  rocks.setActive(false);  // and switching off drops whatever is left, without a trace in the world
  EXPECT_EQ(emitter.liveCount(), 0u);
}

TEST(Shapes, EachKindHasItsSizeAndFollowsItsObjectsScale) {
  struct Case {
    engine::ColliderSettings shape;
    float scale;
    float top;   // height of the shape's top above its object
    float side;  // reach along +x from its object
  };
  const Case cases[] = {
      {Collider::box({1, 2, 3}), 1.0f, 1.0f, 0.5f},        {Collider::sphere(0.3f), 1.0f, 0.3f, 0.3f},
      {Collider::capsule(0.25f, 2.0f), 1.0f, 1.0f, 0.25f}, {Collider::cylinder(0.5f, 1.0f), 1.0f, 0.5f, 0.5f},
      {Collider::box({1, 2, 3}), 2.0f, 2.0f, 1.0f},        {Collider::capsule(0.25f, 2.0f), 2.0f, 2.0f, 0.5f},
  };
  for (const Case& c : cases) {
    World world;
    Object& o = world.create("Shape");
    o.transform().setPosition({0, 1, 0});
    o.transform().setLocalScale(glm::vec3(c.scale));
    o.add<Collider>(c.shape);
    auto& physics = world.subsystem<PhysicsWorld>();
    auto down = physics.raycast({{0, 20, 0}, {0, -1, 0}});
    auto left = physics.raycast({{20, 1, 0}, {-1, 0, 0}});
    ASSERT_TRUE(down && left);
    EXPECT_NEAR(down->point.y, 1.0f + c.top, 1e-3) << int(c.shape.kind) << " x" << c.scale;
    EXPECT_NEAR(left->point.x, c.side, 1e-3) << int(c.shape.kind) << " x" << c.scale;
  }
}
