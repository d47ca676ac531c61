// Obstacles the ball sets off: rising blocks and their bridges, falling rocks and their debris,
// presses and moving triggers.

#include "engine/physics/colliding_particles.hpp"
#include "game/play/common/camera_shake.hpp"
#include "game/play/main_camera.hpp"
#include "game/play/obstacles/falling_rocks.hpp"
#include "game/play/obstacles/obstacle_manager.hpp"
#include "game/play/obstacles/presses.hpp"
#include "game/play/obstacles/rising_obstacle.hpp"
#include "game/play/play_fixture.hpp"

using namespace vandrel;
using namespace vandrel::game::play;

namespace {

// Drives obstacles that react to the ball entering a trigger volume, then ends the attempt and
// checks that they return to their start. A test moves the ball into a volume, lets time pass and
// reads positions and flags. It then takes the ball away and raises LoseDone or RePosCalled on the
// ball's controller, which is the signal the obstacles reset on. Waits are chosen to fall just
// before or after a configured delay, so changing a speed, delay or distance means working out the
// waits again.
class TriggeredScene : public test::PlayScene {
 protected:
  void SetUp() override {
    // The template has to be registered before a frame runs, since the rising obstacle refers to
    // it by name only.
    world.registerTemplate("Block", [](engine::Object& b) {
      b.setTag("Defence");
      b.add<engine::Collider>(engine::Collider::box({2, 2, 1}));
    });
  }
  // Builds either variant around the same numbers. Without a bridge the obstacle has its own
  // trigger volume and gets its block from the template; with one, the block is a ready-made child
  // and the volume sits on a second child, which reports to the parent.
  RisingObstaclesMain& makeRising(bool bridge) {
    engine::Object& o = make("Rising", {0, -2, 20}, [&](engine::Object& r) {
      // Centred at y = -2 and 6 high, the volume reaches from -5 to 1, so it takes in a ball at
      // height 0.5.
      if (!bridge) r.add<engine::Collider>(engine::Collider::box({4, 6, 2}, true));
      auto& ro = r.add<RisingObstaclesMain>();
      ro.obstacleTemplate = "Block";
      ro.obstaclePos = 0.0f;
      ro.speed = 4.0f;
      ro.yLimit = 2.0f;
      ro.reposDelay = 0.5f;
      ro.multipleObstacles = bridge;
      ro.nonPrefab = bridge;
      if (bridge) {
        engine::Object& block = r.addChild("Block");
        block.add<engine::Collider>(engine::Collider::box({2, 2, 1}));
        ro.obstacle = &block;
        engine::Object& b = r.addChild("Bridge");
        // Relative to the parent at (0, -2, 20) this puts the volume at (0, 0.5, 12), eight units
        // ahead of the block, which is where the bridge test moves the ball.
        b.transform().setLocalPosition({0, 2.5f, -8});
        b.add<engine::Collider>(engine::Collider::box({4, 2, 2}, true));
        b.add<ColliderBridgeMain>();
      }
    });
    return *o.get<RisingObstaclesMain>();
  }
  // The obstacle handle must be set when this is called, as the result of get() is dereferenced
  // without a check.
  float blockY(RisingObstaclesMain& r) { return r.obstacle.get()->transform().position().y; }
};

}  // namespace

TEST_F(TriggeredScene, ARisingBlockSinksAfterTheAttemptAndRisesAgainNextTime) {
  RisingObstaclesMain& r = makeRising(false);
  frames(1);
  ASSERT_TRUE(r.obstacle);
  EXPECT_FLOAT_EQ(r.originalY, -2.0f);
  // The second pass repeats the first on the same object, so anything the reset leaves behind
  // shows up as a failure there.
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    moveBall({0, 0.5f, 20});
    // The block has 2 units to climb at a speed of 4, so half a second is enough and the rest is
    // margin.
    seconds(1);
    EXPECT_TRUE(r.hasRisen);
    EXPECT_FLOAT_EQ(blockY(r), 0.0f);
    // The crash: it stays up for reposDelay, then sinks.
    moveBall({0, 0.5f, -50});
    controller.LoseDone = true;
    // With reposDelay at 0.5 s the first check comes at 0.4 s, while the block is still up, and
    // the next at 0.6 s, when it has begun to sink.
    seconds(0.4);
    EXPECT_FLOAT_EQ(blockY(r), 0.0f);
    seconds(0.2);
    EXPECT_LT(blockY(r), 0.0f);
    seconds(1);
    EXPECT_FLOAT_EQ(blockY(r), -2.0f);
    EXPECT_FALSE(r.activated);
    // The flag is lowered and two frames pass, so the next attempt does not start with the old
    // crash still showing.
    controller.LoseDone = false;
    frames(2);
  }
}

TEST_F(TriggeredScene, ABridgeRaisesItsBlockAndIsResetByTheGoal) {
  RisingObstaclesMain& r = makeRising(true);
  frames(1);
  auto& bridge = *r.object().findChild("Bridge")->get<ColliderBridgeMain>();
  moveBall({0, 0.5f, 12});
  seconds(1);
  EXPECT_TRUE(bridge.triggered);
  EXPECT_TRUE(r.hasRisen);
  EXPECT_FLOAT_EQ(blockY(r), 0.0f);
  moveBall({0, 0.5f, -50});
  controller.RePosCalled = true;  // a goal: the attempt ended
  seconds(2);
  // The bridge and the parent each keep a triggered flag, and both must be cleared or the next
  // pass of the ball would be missed.
  EXPECT_FALSE(bridge.triggered);
  EXPECT_FALSE(r.triggered);
  EXPECT_FLOAT_EQ(blockY(r), -2.0f);
}

TEST_F(TriggeredScene, RocksFallInFrontOfTheBallAndShatterOnTheGroundWithAShake) {
  engine::Object& ground = world.create("Ground");
  ground.setTag("Ground");
  ground.transform().setPosition({0, -0.5f, 0});
  // One unit thick and centred at -0.5, so its surface lies at y = 0.
  ground.add<engine::Collider>(engine::Collider::box({200, 1, 200}));
  auto& effect = test::makeMainCamera(world).add<CameraShakeEffect>();
  world.create("Shaker").add<Shake>();
  int debris = 0;
  // The builder runs once for each object made from the template, so the counter gives the number
  // of debris effects spawned.
  world.registerTemplate("Debris", [&](engine::Object&) { ++debris; });
  world.registerTemplate("Rock", [](engine::Object& rock) {
    rock.add<engine::RigidBody>();
    rock.add<engine::Collider>(engine::Collider::sphere(0.5f));
    rock.add<FallingObstacleManager>().objectParticles = "Debris";
  });
  make("DropZone", {0, 0, 30}, [](engine::Object& z) {
    z.add<engine::Collider>(engine::Collider::box({10, 4, 4}, true));
    auto& t = z.add<FallingObjectTrigger>();
    t._object = "Rock";
    t.zOffset = 10.0f;
    t.yOffset = 8.0f;
    t.minX = -2.0f;
    t.maxX = 2.0f;
  });
  frames(1);
  // The ball is off centre on purpose: the allowed x of -1 to 3 is its 1 plus minX -2 and maxX 2,
  // while an offset from the zone would give -2 to 2.
  moveBall({1, 0.5f, 30});
  frames(2);
  engine::Object* rock = world.find("Rock");
  ASSERT_NE(rock, nullptr);
  glm::vec3 p = rock->transform().position();
  EXPECT_GE(p.x, -1.0f);
  EXPECT_LE(p.x, 3.0f);
  EXPECT_NEAR(p.z, 40.0f, 1e-4);
  EXPECT_GT(p.y, 5.0f);
  // The handle turns empty when the rock is destroyed. The plain pointer would dangle, so the loop
  // below must test the handle.
  engine::Handle<engine::Object> h = rock;
  for (int i = 0; i < 100 && h; ++i) frames(1);
  EXPECT_FALSE(h);
  EXPECT_EQ(debris, 1);
  EXPECT_TRUE(effect.shaking());
  seconds(1);
  EXPECT_FALSE(effect.shaking());
  EXPECT_EQ(effect.offset(), glm::vec3(0.0f));
}

TEST_F(TriggeredScene, DebrisThatHitsTheBallCrashesTheAttemptOnce) {
  engine::Object& emitter = make("Debris", {0, 0.5f, 3}, [](engine::Object& e) {
    e.setTag("StoneParticles");
    // Without gravity and with hardly any spread, the stream flies straight at the ball 3 units
    // away and reaches it within about 0.3 s. At 50 particles a second many more follow the first
    // hit.
    e.add<engine::CollidingParticleEmitter>(engine::CollidingParticleSettings{.ratePerSecond = 50,
                                                                              .lifetime = 2,
                                                                              .speed = 10,
                                                                              .direction = {0, 0, -1},
                                                                              .spreadDegrees = 2,
                                                                              .gravityScale = 0});
    e.add<particleCollision>();
  });
  engine::Handle<engine::Object> h = &emitter;
  moveBall({0, 0.5f, 0});
  // Stopping at the first crash makes the hit the zero point for the waits that follow.
  for (int i = 0; i < 100 && controller.crashes == 0; ++i) frames(1);
  ASSERT_EQ(controller.crashes, 1);
  seconds(1.1);
  EXPECT_TRUE(h);
  EXPECT_EQ(controller.crashes, 1);  // however many particles hit
  seconds(0.2);
  EXPECT_FALSE(h);  // cleared 1.2 s after the hit
}

TEST_F(TriggeredScene, APressClosesOnTheBallAndOpensForTheNextAttempt) {
  engine::Object& press = make("Press", {0, 0, 20}, [](engine::Object& p) {
    p.add<engine::Collider>(engine::Collider::box({6, 4, 3}, true));
    // The first child is on the left here, the mirror image of the next test. Direction goes by
    // child index and not by side, so in this layout the walls travel outwards.
    for (float x : {-2.0f, 2.0f}) {
      engine::Object& w = p.addChild(x < 0 ? "Left" : "Right");
      w.setTag("Press");
      w.transform().setLocalPosition({x, 0, 0});
      w.add<ObstacleManager>().SelectAxis = ObstacleManager::EnumAxis::X;
    }
    auto& t = p.add<PressTrigger>();
    t.speed = 5.0f;
    t.reposDelay = 0.3f;
  });
  frames(1);
  moveBall({0, 0.5f, 20});
  seconds(0.2);
  EXPECT_LT(press.child(0)->transform().localPosition().x, -2.0f);  // wall 0 along -x, wall 1 along +x
  EXPECT_GT(press.child(1)->transform().localPosition().x, 2.0f);
  moveBall({0, 0.5f, -50});
  // The flag is up for a single frame, and the 0.4 s wait then covers the reposDelay of 0.3 s.
  controller.RePosCalled = true;
  frames(1);
  controller.RePosCalled = false;
  seconds(0.4);
  EXPECT_FLOAT_EQ(press.child(0)->transform().localPosition().x, -2.0f);
  EXPECT_FLOAT_EQ(press.child(1)->transform().localPosition().x, 2.0f);
  EXPECT_FALSE(press.child(0)->get<ObstacleManager>()->ActiveMove);
}

TEST_F(TriggeredScene, PressWallsStopWhereTheyMeetAndReopenAfterTheAttempt) {
  // As the maps build it: wall 0 on the +x side closing along -x, wall 1 on the -x side along +x.
  // Both variants close: the movers, and a travelling press shut by its gate.
  for (bool travelling : {false, true}) {
    SCOPED_TRACE(travelling ? "travelling press" : "press");
    engine::Object& press = make("Press", {0, 0, 20}, [&](engine::Object& p) {
      p.add<engine::Collider>(engine::Collider::box({3, 4, 3}, true));
      // The walls are 0.5 wide, so they touch when their centres are at 0.25 and -0.25, after 1.5
      // m each. That is five steps of 0.3 m; a sixth would put them at -0.05 and 0.05, each on the
      // other's side.
      for (float x : {1.75f, -1.75f}) {
        engine::Object& w = p.addChild("PressWall");
        w.setTag("Defence");
        w.transform().setLocalPosition({x, 0, 0});
        w.add<engine::Collider>(engine::Collider::box({0.5f, 2, 2}));
        w.add<ObstacleManager>().SelectAxis = ObstacleManager::EnumAxis::X;
      }
      auto& t = p.add<PressTrigger>();
      t.speed = 3.0f;  // 0.3 m a step each: the last step would carry them well past
      t.reposDelay = 0.3f;
      t.isMoving = travelling;
      t.forwardSpeed = 7.0f;
    });
    auto& trigger = *press.get<PressTrigger>();
    frames(1);
    moveBall({0, 0.5f, 20});
    if (travelling) {
      // One frame with the ball inside sets the press travelling. The flags are then switched by
      // hand, since this scene has no gate.
      frames(1);
      trigger.move = false;
      trigger.close = true;  // its gate was reached
    }
    seconds(2);
    float x0 = press.child(0)->transform().localPosition().x;
    float x1 = press.child(1)->transform().localPosition().x;
    EXPECT_NEAR(x0 - x1, 0.5f, 1e-4f);  // face to face, wall 0 still on its side
    if (!travelling) {
      EXPECT_NEAR(x0 + x1, 0.0f, 1e-4f);  // in the middle (a travelling one moved on)
    }
    moveBall({0, 0.5f, -50});
    controller.RePosCalled = true;
    frames(1);
    controller.RePosCalled = false;
    seconds(0.4);
    EXPECT_FLOAT_EQ(press.child(0)->transform().localPosition().x, 1.75f);  // open again
    EXPECT_FLOAT_EQ(press.child(1)->transform().localPosition().x, -1.75f);
    // The next attempt closes it again.
    moveBall({0, 0.5f, 20});
    if (travelling) {
      frames(1);
      trigger.move = false;
      trigger.close = true;
    }
    seconds(2);
    EXPECT_NEAR(press.child(0)->transform().localPosition().x - press.child(1)->transform().localPosition().x,
                0.5f, 1e-4f);
    // The next variant creates another object called Press at the same place, so this one must be
    // gone first.
    world.destroy(press);
    moveBall({0, 0.5f, -50});
    frames(1);
  }
}

TEST_F(TriggeredScene, AMovingTriggerTravelsUntilStoppedAndReturnsForTheNextAttempt) {
  engine::Object& mover =
      make("Mover", {0, 0, 10}, [](engine::Object& m) { m.add<MovingTrigger>().speed = 4.0f; });
  auto& mt = *mover.get<MovingTrigger>();
  make("Activator", {0, 0, 5}, [&](engine::Object& a) {
    a.add<engine::Collider>(engine::Collider::box({4, 4, 2}, true));
    a.add<MovingTriggerActivator>().movingTrigger = &mt;
  });
  frames(1);
  moveBall({0, 0.5f, 5});
  seconds(0.5);
  // Half a second at speed 4 carries it 2 units on from z = 10.
  EXPECT_NEAR(mover.transform().position().z, 12.0f, 0.1f);
  mt.stop = true;
  // This frame lets the stop take effect before the resting place is read.
  frames(1);
  float z = mover.transform().position().z;
  seconds(0.5);
  EXPECT_EQ(mover.transform().position().z, z);
  controller.RePosCalled = true;
  frames(1);
  EXPECT_EQ(mover.transform().position(), glm::vec3(0, 0, 10));
  EXPECT_TRUE(mt.stopped);
}

TEST_F(TriggeredScene, ATravellingPressClosesAtItsGateAndSpeedsUpAtAnAccelerator) {
  engine::Object& press = make("Press", {0, 0, 20}, [](engine::Object& p) {
    p.add<engine::Collider>(engine::Collider::box({6, 4, 3}, true));
    for (float x : {-2.0f, 2.0f}) {
      engine::Object& w = p.addChild(x < 0 ? "Left" : "Right");
      w.setTag("Wall");
      w.transform().setLocalPosition({x, 0, 0});
      w.add<engine::RigidBody>(engine::RigidBodySettings{.useGravity = false, .isKinematic = true});
      w.add<engine::Collider>(engine::Collider::box({0.5f, 2, 2}));
      w.add<ObstacleManager>();
    }
    // The accelerator sits at the centre of the press, so a ball placed at z = 20 enters both
    // volumes at once.
    engine::Object& boost = p.addChild("Boost");
    boost.add<engine::Collider>(engine::Collider::box({2, 2, 2}, true));
    boost.add<CloseGate>().accelerator = true;
    auto& t = p.add<PressTrigger>();
    t.isMoving = true;
    t.forwardSpeed = 2.0f;
  });
  auto& trigger = *press.get<PressTrigger>();
  make("Gate", {6, 0, 20}, [](engine::Object& g) {
    g.add<engine::Collider>(engine::Collider::box({1, 4, 4}, true));
    g.add<CloseGate>();
  });
  frames(1);
  moveBall({0, 0.5f, 20});
  frames(2);
  EXPECT_TRUE(trigger.move);
  EXPECT_FLOAT_EQ(trigger.forwardSpeed, 3.0f);  // the ball passed the accelerator
  // The right wall's outer face starts at 2.25 and the gate's near face is at 5.5. At the raised
  // speed of 3 the gap of 3.25 takes about 1.1 s.
  seconds(2);
  EXPECT_TRUE(trigger.gateClosing);  // the right wall reached the gate
  EXPECT_FALSE(trigger.move);
  controller.RePosCalled = true;
  frames(1);
  // The boost is undone with the attempt; otherwise it would add up from one attempt to the next.
  EXPECT_FLOAT_EQ(trigger.forwardSpeed, 2.0f);
  EXPECT_FALSE(trigger.close);
}

TEST_F(TriggeredScene, TheProTwinsWorkWithAnyBallController) {
  // Another mode's controller on the ball: the obstacles read the same flags.
  struct ProController : engine::Component, game::BallController {};
  world.destroy(ball);
  frames(1);
  // The new ball takes the same name constant, and a frame has passed since the old one was
  // destroyed, so a lookup by name finds this one.
  engine::Object& proBall = world.create(game::kBallObjectName);
  proBall.add<engine::RigidBody>(engine::RigidBodySettings{.useGravity = false, .isKinematic = true});
  proBall.add<engine::Collider>(engine::Collider::sphere(0.5f));
  auto& pro = proBall.add<ProController>();
  engine::Object& o = make("Rising", {0, -2, 20}, [](engine::Object& r) {
    r.add<engine::Collider>(engine::Collider::box({4, 6, 2}, true));
    auto& ro = r.add<RisingObstacle>();
    ro.obstacleTemplate = "Block";
    ro.obstaclePos = 0.0f;
    ro.reposDelay = 0.2f;
  });
  auto& rising = *o.get<RisingObstacle>();
  frames(1);
  proBall.transform().setPosition({0, 0.5f, 20});
  seconds(1);
  EXPECT_TRUE(rising.hasRisen);
  proBall.transform().setPosition({0, 0.5f, -50});
  // The flag is raised on the new ball's controller, not on the fixture's.
  pro.LoseDone = true;
  seconds(1.5);
  EXPECT_FALSE(rising.activated);
  EXPECT_FLOAT_EQ(rising.obstacle.get()->transform().position().y, -2.0f);
}
