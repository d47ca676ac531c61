// Timed removal, re-parenting, spawners, press sounds and switched-off contacts.

#include "game/play/level/housekeeping.hpp"
#include "engine/audio/sound_source.hpp"
#include "game/play/level/motion.hpp"
#include "game/play/opponents/spider.hpp"
#include "game/play/play_fixture.hpp"

using namespace vandrel;
using namespace vandrel::game::play;

namespace {
using HousekeepingScene = test::PlayScene;
}  // namespace

// Three timers share one clock. The removal falls between 0.92 and 1.12 s, and with a period of
// 0.5 s the crates come at about 0.5 and 1.0 s, so the first check sees one crate and the second
// sees two.
TEST_F(HousekeepingScene, RemovalReparentingAndPeriodicSpawning) {
  engine::Handle<engine::Object> flash = &make("Flash", {}, [](engine::Object& o) { o.add<RemoveObject>(); });
  engine::Object& holder = world.create("Holder");
  engine::Object& loose =
      make("Loose", {3, 0, 0}, [&](engine::Object& o) { o.add<GetChild>().Parent = &holder; });
  int spawned = 0;
  // The template's builder runs for every crate made from it, which lets it serve as the counter.
  world.registerTemplate("Crate", [&](engine::Object&) { ++spawned; });
  make("Path", {0, 0, 50}, [](engine::Object& o) {
    auto& g = o.add<BallPathGenerator>();
    g.Obstacle = "Crate";
    g.timer = 0.5f;
  });
  frames(1);
  EXPECT_EQ(loose.parent(), &holder);
  EXPECT_EQ(loose.transform().position(), glm::vec3(3, 0, 0));
  seconds(0.9);
  EXPECT_TRUE(flash);
  EXPECT_EQ(spawned, 1);
  seconds(0.2);
  EXPECT_FALSE(flash);
  EXPECT_EQ(spawned, 2);
}

// The crate has no tag and the wall has one. The first touch with the crate still stops the ball,
// but from then on the pair is ignored; the wall must go on blocking.
TEST_F(HousekeepingScene, AnUntaggedObjectTouchedOnceIsPassedThroughAfterwards) {
  physics.setGravity({0, 0, 0});
  engine::Object& rolling = make("Rolling", {0, 1, 100}, [](engine::Object& o) {
    o.add<engine::RigidBody>(engine::RigidBodySettings{.useGravity = false});
    o.add<engine::Collider>(engine::Collider::sphere(0.5f));
    o.add<IgnoreObject>();
  });
  engine::Object& crate = world.create("Crate");
  crate.transform().setPosition({0, 1, 104});
  crate.add<engine::Collider>(engine::Collider::box({2, 2, 1}));
  engine::Object& wall = world.create("Wall");
  wall.setTag("Wall");
  wall.transform().setPosition({0, 1, 110});
  wall.add<engine::Collider>(engine::Collider::box({2, 2, 1}));
  auto* body = rolling.get<engine::RigidBody>();
  for (int i = 0; i < 150; ++i) {
    // The push is repeated every frame because the first contact takes the ball's speed away, and
    // without a new push it would never travel through the crate.
    body->addForce({0, 0, 10});
    frames(1);
  }
  EXPECT_TRUE(physics.isIgnoring(*rolling.get<engine::Collider>(), *crate.get<engine::Collider>()));
  EXPECT_GT(rolling.transform().position().z, 105.0f);  // past the crate
  EXPECT_LT(rolling.transform().position().z, 109.6f);  // stopped by the tagged wall
}

// The press carries a tag and is kinematic, so it can be set straight into the plate's trigger.
// The sound must be silent before that, or the last check would prove nothing.
TEST_F(HousekeepingScene, APressRestartsItsHitSound) {
  engine::Object& plate = make("Plate", {0, 0, 70}, [](engine::Object& o) {
    o.add<engine::Collider>(engine::Collider::box({2, 2, 2}, true));
    // The clip has to last longer than the two frames after the contact, as a sound that had
    // already ended would no longer count as playing.
    auto clip = std::make_shared<engine::SoundClip>(
        engine::SoundClip{"thud", 1, 1000, std::vector<float>(1000, 0.1f)});
    o.add<engine::SoundSource>(clip, engine::SoundSettings{});
    o.add<HitSoundManager>();
  });
  engine::Object& press = make("PressWall", {0, 0, 60}, [](engine::Object& o) {
    o.setTag("Press");
    o.add<engine::RigidBody>(engine::RigidBodySettings{.useGravity = false, .isKinematic = true});
    o.add<engine::Collider>(engine::Collider::box({1, 1, 1}));
  });
  frames(1);
  EXPECT_FALSE(plate.get<engine::SoundSource>()->isPlaying());
  press.transform().setPosition({0, 0, 70});
  frames(2);
  EXPECT_TRUE(plate.get<engine::SoundSource>()->isPlaying());
}

// The component sits on the model, while the body and the collider belong to its parent, so it
// reaches them through colliderObj. The collider starts as a trigger and must be solid after the
// landing.
TEST_F(HousekeepingScene, AFallingSpiderTurnsSolidAndStaysWhereItLands) {
  engine::Object& spiderRoot = make("Spider", {0, 3, 80}, [](engine::Object& root) {
    root.add<engine::RigidBody>();
    root.add<engine::Collider>(engine::Collider::sphere(0.5f, true));
    engine::Object& model = root.addChild("Model");
    auto& s = model.add<Spider>();
    s.falling = true;
    s.colliderObj = &root;
  });
  // A fall of 3 units takes about 0.8 s under ordinary gravity, which leaves time for the landing
  // to be handled.
  seconds(1.5);
  auto* body = spiderRoot.get<engine::RigidBody>();
  EXPECT_TRUE(body->isKinematic());
  EXPECT_FALSE(body->useGravity());
  EXPECT_FALSE(spiderRoot.get<engine::Collider>()->isTrigger());
  float y = spiderRoot.transform().position().y;
  EXPECT_LE(y, 0.0f);
  seconds(0.5);
  // Exact equality is right here: a kinematic body is not moved by forces, so the height may not
  // change at all.
  EXPECT_EQ(spiderRoot.transform().position().y, y);
}
