// Level components that react to contacts: gate buttons, force fields, tumbleweed, sounds and
// the perfect-shot caption.

#include "engine/anim/animator.hpp"
#include "game/play/level/gates.hpp"
#include "game/play/level/housekeeping.hpp"
#include "game/play/level/motion.hpp"
#include "game/play/play_fixture.hpp"

using namespace vandrel;
using namespace vandrel::game::play;

namespace {
using ContactScene = test::PlayScene;

// Builds a controller with a single state that lifts the child named Door by 3 units in one
// second. The track finds its target by that name, so the gate needs a child called exactly so.
engine::ControllerRef gateOpening() {
  engine::AnimatorState open{"open", 1.0f, false, 1.0f, {}};
  open.tracks = {engine::KeyframeTrack::position("Door", {{0.0f, {0, 0, 0}}, {1.0f, {0, 3, 0}}})};
  return std::make_shared<engine::AnimatorController>(engine::boolSwitchedController({open}));
}
}  // namespace

// The gate's animator starts disabled and the button has to switch it on. A new attempt must both
// put the door back and disable the animator again, since one left running would lift the door
// once more.
TEST_F(ContactScene, AGateButtonOpensTheGateAndTheNextAttemptFindsItShut) {
  engine::Object& gate = make("Gate", {0, 0, 30}, [](engine::Object& g) {
    g.addChild("Door");
    g.add<engine::Animator>(gateOpening()).setEnabled(false);
  });
  engine::Object& door = *gate.findChild("Door");
  make("Button", {0, 0, 20}, [&](engine::Object& b) {
    b.add<engine::Collider>(engine::Collider::box({2, 2, 2}, true));
    b.add<GateButtonManager>().Gate = &gate;
  });
  frames(1);
  moveBall({0, 0.5f, 20});
  seconds(0.6);
  EXPECT_GT(door.transform().localPosition().y, 1.0f);  // opening
  // The ball leaves the button before the new attempt starts; otherwise it could press it again
  // and reopen the gate.
  moveBall({0, 0.5f, -50});
  controller.generateAgent = true;
  frames(1);
  controller.generateAgent = false;
  seconds(0.2);
  EXPECT_NEAR(door.transform().localPosition().y, 0.0f, 1e-5);
  EXPECT_FALSE(gate.get<engine::Animator>()->enabled());
  seconds(0.5);
  EXPECT_NEAR(door.transform().localPosition().y, 0.0f, 1e-5);  // frozen in its first pose
}

// The ball floats 3 units to the +x side of the centre, inside the field's radius of 6. A positive
// Gforce must give it speed along +x and a negative one along -x, so speed times Gforce is
// positive in both rounds.
TEST_F(ContactScene, AForceFieldPushesOrPullsTheBallAlongTheLineFromItsCentre) {
  for (float g : {20.0f, -20.0f}) {
    engine::Object& b = world.create(game::kBallObjectName);
    b.transform().setPosition({3, 0.5f, 100});
    auto& body = b.add<engine::RigidBody>(engine::RigidBodySettings{.useGravity = false});
    b.add<engine::Collider>(engine::Collider::sphere(0.5f));
    engine::Object& field = make("Field", {0, 0.5f, 100}, [&](engine::Object& f) {
      f.add<engine::Collider>(engine::Collider::sphere(6.0f, true));
      f.add<GravitySystem>().Gforce = g;
    });
    // The time is short because a pulled ball that crossed the centre would be slowed again, and
    // the sign would no longer tell the direction of the force.
    seconds(0.2);
    EXPECT_GT(body.velocity().x * g, 0.0f) << g;
    EXPECT_NEAR(body.velocity().z, 0.0f, 1e-4);
    world.destroy(b);
    world.destroy(field);
    frames(1);
  }
}

// The weed appears after 0.5 s beside its spawner, under the same parent, hence the path
// Lane/Weed. It is kinematic, so its own component moves it and not the physics. It covers the 10
// units to the destroyer at 8 units a second.
TEST_F(ContactScene, TumbleweedRollsFromItsSpawnerUntilItsDestroyer) {
  world.registerTemplate("Weed", [](engine::Object& w) {
    w.add<engine::RigidBody>(engine::RigidBodySettings{.useGravity = false, .isKinematic = true});
    w.add<engine::Collider>(engine::Collider::sphere(0.5f));
    w.add<TumbleweedMovement>().right = true;
  });
  engine::Object& lane = world.create("Lane");
  make(
      "Spawner", {10, 0.5f, 40},
      [](engine::Object& s) {
        auto& t = s.add<Tumbleweed>();
        t.tumbleweed = "Weed";
        t.firstSpawnDelay = 0.5f;
        // The second weed would come long after the test ends, so the lookup can only find the
        // first.
        t.spawnTime = 10.0f;
        t.speed = 8.0f;
      },
      &lane);
  engine::Object& end = world.create("TumbDestroyer");
  end.transform().setPosition({0, 0.5f, 40});
  end.add<engine::Collider>(engine::Collider::box({1, 4, 4}, true));
  seconds(0.4);
  EXPECT_EQ(world.find("Lane/Weed"), nullptr);
  seconds(0.2);
  engine::Object* weed = world.find("Lane/Weed");
  ASSERT_NE(weed, nullptr);
  // The template sets no speed; the value comes from the spawner.
  EXPECT_FLOAT_EQ(weed->get<TumbleweedMovement>()->speed, 8.0f);
  // The handle turns false once the weed is destroyed, so its removal can be checked without
  // touching the raw pointer.
  engine::Handle<engine::Object> h = weed;
  seconds(0.5);
  ASSERT_TRUE(h);
  EXPECT_LT(weed->transform().position().x, 10.0f);  // along -x
  seconds(1.0);
  EXPECT_FALSE(h);  // gone at the destroyer, about 1.2 s after it set off
}

TEST_F(ContactScene, OneRandomSoundIsOnAndThePerfectCaptionRestartsAtTheGoal) {
  std::vector<engine::Handle<engine::Object>> sounds;
  for (int i = 0; i < 4; ++i) sounds.emplace_back(&world.create("Sound" + std::to_string(i)));
  make("Sounds", {}, [&](engine::Object& o) { o.add<RandomSoundPlay>().Sounds = sounds; });
  frames(1);
  int on = 0;
  // Each active sound adds one, so the sum shows that exactly one was left on, whichever it was.
  for (auto& s : sounds) on += s.get()->activeSelf();
  EXPECT_EQ(on, 1);

  engine::Object& caption = world.create("Perfect");
  // Counts how often the caption is switched on, since its active flag alone cannot show a
  // restart.
  struct EnableCount : engine::Component {
    int n = 0;
    void onEnable() override { ++n; }
  };
  auto& count = caption.add<EnableCount>();
  make("Goal", {0, 0, 60}, [](engine::Object& g) {
    g.setTag("Goal");
    g.add<engine::Collider>(engine::Collider::box({6, 3, 2}, true));
  });
  engine::Object& shot = make("Shot", {0, 0.5f, 40}, [&](engine::Object& s) {
    s.add<engine::RigidBody>(engine::RigidBodySettings{.useGravity = false, .isKinematic = true});
    s.add<engine::Collider>(engine::Collider::sphere(0.5f));
    s.add<perfectHandler>().Perfect = &caption;
  });
  frames(1);
  shot.transform().setPosition({0, 0.5f, 60});
  frames(2);
  // One switching-on belongs to the start and one to the goal. A caption that merely stayed active
  // would have counted 1.
  EXPECT_EQ(count.n, 2);
  EXPECT_TRUE(caption.activeSelf());
}
