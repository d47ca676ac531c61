// Meshes, lights, world text, particles, trails and quality levels as data for the renderer.

#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/scene3d/graphics_quality.hpp"
#include "engine/scene3d/light.hpp"
#include "engine/scene3d/mesh_renderer.hpp"
#include "engine/scene3d/particle_emitter.hpp"
#include "engine/scene3d/trail.hpp"
#include "engine/scene3d/world_text.hpp"

using namespace vandrel;
using engine::Object;
using engine::ParticleEmitter;
using engine::ParticleSettings;
using engine::World;

namespace {
// Steps the world in fixed ticks of 1/60 s, so a test can turn frame counts into game time: 15
// frames are 0.25 s and 60 are one second.
void runFrames(World& world, int frames) {
  for (int i = 0; i < frames; ++i) world.tick(1.0 / 60.0);
}
}  // namespace

// Both walls are built from the same settings value, so recolouring one and finding the other
// still red shows that neither writes to a shared material.
TEST(Mesh, RendererOffHidesTheMeshWhileTheObjectStaysAndColoursAreOwnedPerObject) {
  World world;
  engine::MeshSettings wall{engine::MeshShape::Box, {2, 1, 0.5f}, {1, 0, 0, 1}, {}, true};
  auto& a = world.create("WallA").add<engine::MeshRenderer>(wall);
  auto& b = world.create("WallB").add<engine::MeshRenderer>(wall);
  a.setMaterialColour({0, 1, 0, 1});
  EXPECT_EQ(a.materialColour(), glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(b.materialColour(), glm::vec4(1, 0, 0, 1));
  // Half of the size given in the settings: {2, 1, 0.5} becomes {1, 0.5, 0.25}.
  EXPECT_EQ(a.halfExtents(), glm::vec3(1, 0.5f, 0.25f));

  // Two switches hide a mesh: the renderer's own and its object's. The renderer is switched on
  // again before the object goes inactive, so the last check can fail through the object alone.
  a.setEnabled(false);
  EXPECT_FALSE(a.visible());
  EXPECT_TRUE(a.object().activeInHierarchy());
  a.setEnabled(true);
  a.object().setActive(false);
  EXPECT_FALSE(a.visible());

  auto& sign = world.create("Sign").add<engine::MeshRenderer>(
      engine::MeshSettings{engine::MeshShape::Quad, {4, 2, 1}, {1, 1, 1, 1}, "house_ad", false});
  EXPECT_EQ(sign.picture(), "house_ad");
  // A quad is flat: its size has z = 1, yet the half extent is 0 and not 0.5.
  EXPECT_EQ(sign.halfExtents().z, 0.0f);
}

TEST(Light, ColourAndIntensityChangeAtRunTime) {
  World world;
  auto& spot =
      world.create("Spot").add<engine::Light>(engine::LightSettings{.type = engine::LightType::Spot});
  EXPECT_TRUE(spot.shining());
  spot.setColour({0.2f, 0.4f, 1.0f});
  // Zero intensity counts as not shining even while the light is enabled. It is raised again
  // before setEnabled(false), so the final check depends on the enabled flag alone.
  spot.setIntensity(0.0f);
  EXPECT_FALSE(spot.shining());
  spot.setIntensity(2.5f);
  EXPECT_EQ(spot.colour(), glm::vec3(0.2f, 0.4f, 1.0f));
  spot.setEnabled(false);
  EXPECT_FALSE(spot.shining());

  auto& label = world.create("Number").add<engine::WorldText>(engine::WorldTextSettings{.text = "41"});
  EXPECT_TRUE(label.visible());
  label.setText("FINAL");
  EXPECT_EQ(label.text(), "FINAL");
}

TEST(Particles, ABurstFliesAtItsSpeedFadesAndDiesAfterItsLifetime) {
  World world;
  Object& o = world.create("GoalParticle");
  o.transform().setPosition({0, 1, 0});
  // The burst is there before the first tick. Emission ends after 0.1 s, but the particles live on
  // for 0.5 s, and the emitter has to outlast them although it destroys itself when done.
  auto& e = o.add<ParticleEmitter>(ParticleSettings{.duration = 0.1f,
                                                    .burstCount = 30,
                                                    .lifetime = 0.5f,
                                                    .startSize = 0.4f,
                                                    .startSpeed = 6.0f,
                                                    .startColour = {1, 0.5f, 0, 1},
                                                    .destroyWhenDone = true});
  ASSERT_EQ(e.particles().size(), 30u);
  // Half of the 0.5 s lifetime: each particle has flown 6 * 0.25 = 1.5 units from the emitter and
  // its alpha has fallen from 1 to 0.5, while speed and size stay as they started.
  runFrames(world, 15);  // 0.25 s
  ASSERT_EQ(e.particles().size(), 30u);
  for (const auto& p : e.particles()) {
    EXPECT_NEAR(glm::length(p.velocity), 6.0f, 1e-4);
    EXPECT_NEAR(glm::distance(p.position, glm::vec3(0, 1, 0)), 1.5f, 1e-3);
    EXPECT_GT(p.velocity.z, 0.0f) << "inside the forward cone";
    EXPECT_NEAR(p.colour.a, 0.5f, 0.02f);
    EXPECT_EQ(p.size, 0.4f);
  }
  // The emitter is about to destroy itself, which leaves the reference e dangling. The handle can
  // still be asked afterwards, so the checks after the last frames use it and not e.
  engine::Handle<ParticleEmitter> effect(&e);
  runFrames(world, 14);  // 0.483 s
  ASSERT_TRUE(effect);
  EXPECT_EQ(e.particles().size(), 30u);
  // 31 frames make 0.517 s, just past the lifetime; the 29 before made 0.483 s, just short of it.
  runFrames(world, 2);
  EXPECT_FALSE(effect) << "every particle died, so the effect removed itself";
  EXPECT_EQ(world.find("GoalParticle"), nullptr);
}

TEST(Particles, RateEmitsOverTheDurationAndStopsAtTimeScaleZero) {
  World world;
  // The 5 s lifetime outlasts the 3 s of game time in this test, and the cap of 1000 is out of
  // reach, so neither affects the count.
  auto& e = world.create("Smoke").add<ParticleEmitter>(
      ParticleSettings{.duration = 2.0f, .ratePerSecond = 30.0f, .lifetime = 5.0f, .maxParticles = 1000});
  runFrames(world, 60);
  EXPECT_NEAR(double(e.emittedTotal()), 30.0, 1.0);
  // The frames still run but game time stands still, so the total must not grow.
  world.setTimeScale(0.0);
  runFrames(world, 60);
  EXPECT_NEAR(double(e.emittedTotal()), 30.0, 1.0);
  world.setTimeScale(1.0);
  // Two more seconds bring game time to 3 s. Emission ends at 2 s, so the total is 30 * 2 = 60 and
  // not 90, with the particles still alive.
  runFrames(world, 120);
  EXPECT_EQ(e.emittedTotal(), 60u);
  EXPECT_FALSE(e.isEmitting());
  EXPECT_TRUE(e.isAlive());

  // The budget caps live particles.
  auto& capped =
      world.create("Capped").add<ParticleEmitter>(ParticleSettings{.burstCount = 50, .maxParticles = 20});
  EXPECT_EQ(capped.particles().size(), 20u);
}

TEST(Particles, AChildEmitterTakesANewStartColourForItsNextParticles) {
  World world;
  engine::Template crash = [](Object& root) {
    // Without playOnCreate = false the burst would leave before the test could change its colour.
    root.addChild("Debris").add<ParticleEmitter>(ParticleSettings{.playOnCreate = false, .burstCount = 5});
  };
  Object& effect = world.instantiate(crash, "CrashParticle");
  auto* debris = effect.child(0)->get<ParticleEmitter>();
  ASSERT_NE(debris, nullptr);
  EXPECT_TRUE(debris->particles().empty());
  debris->setStartColour({0.1f, 0.8f, 0.1f, 1.0f});
  // play() emits the burst at once, without a tick, so the new colour has to be set before it.
  debris->play();
  ASSERT_EQ(debris->particles().size(), 5u);
  EXPECT_EQ(debris->particles()[0].colour, glm::vec4(0.1f, 0.8f, 0.1f, 1.0f));
}

TEST(Trail, KeepsThePointsOfItsLastSecondsInGameTime) {
  World world;
  Object& ball = world.create("Soccer Ball");
  // Each frame moves the ball 0.1, more than the minimum distance of 0.05, so each one adds a
  // point. Half a second at 60 frames per second keeps about 30 of them, one more or less at the
  // edge.
  auto& trail = ball.add<engine::Trail>(engine::TrailSettings{.time = 0.5f, .minVertexDistance = 0.05f});
  for (int i = 0; i < 60; ++i) {
    ball.transform().setPosition({0, 0, 0.1f * float(i)});
    world.tick(1.0 / 60);
  }
  ASSERT_GE(trail.points().size(), 29u);
  ASSERT_LE(trail.points().size(), 31u);
  // The ball moves before the tick that records it, so the newest point is the last position set:
  // 0.1 * 59 = 5.9.
  EXPECT_NEAR(trail.points().back().position.z, 5.9f, 1e-4);
  EXPECT_NEAR(trail.widthAt(trail.points().back()), 0.3f, 1e-4);
  EXPECT_LT(trail.widthAt(trail.points().front()), 0.02f);
  // 40 frames are 0.67 s, longer than the trail's 0.5 s, so the points left by the movement have
  // all expired.
  runFrames(world, 40);  // standing still: the tail catches up
  EXPECT_LE(trail.points().size(), 1u);
}

TEST(GraphicsQuality, LevelsAreChosenWithinTheTable) {
  World world;
  auto& q = world.subsystem<engine::GraphicsQuality>();
  EXPECT_EQ(q.level(), engine::GraphicsQuality::kDefaultLevel);
  EXPECT_EQ(engine::GraphicsQuality::levels().size(), 6u);
  EXPECT_TRUE(q.setLevel(4));
  EXPECT_EQ(q.level(), 4);
  EXPECT_TRUE(q.current().shadows);
  // With six levels the valid indices are 0 to 5, so 6 and -1 lie just outside. A refused call
  // returns false and leaves the level at 4.
  EXPECT_FALSE(q.setLevel(6));
  EXPECT_FALSE(q.setLevel(-1));
  EXPECT_EQ(q.level(), 4);
  q.setLevel(0);
  EXPECT_LT(q.current().renderScale, 1.0f);
}
