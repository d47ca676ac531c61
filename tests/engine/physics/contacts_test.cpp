// Contact callbacks: triggers, collisions, ignored pairs, run-time switches, and callbacks that
// destroy or switch off what they touch.

#include <gtest/gtest.h>

#include "physics_fixture.hpp"

using namespace vandrel;
using engine::Collider;
using engine::Object;
using engine::PhysicsWorld;
using engine::RigidBody;
using engine::World;
using test::ContactLog;
using test::steps;

namespace {

// A ball rolling along +x on the ground at 5 m/s, with a contact log on it.
struct RollingBall : ::testing::Test {
  World world;
  PhysicsWorld& physics = world.subsystem<PhysicsWorld>();
  Object& ground = test::makeGround(world);
  Object& ball = test::makeBall(world, {0, 0.5f, 0}, {.drag = 0.0f, .angularDrag = 0.0f});
  ContactLog& ballLog = ball.add<ContactLog>();

  void SetUp() override {
    steps(world, 30);  // settled on the ground
    ballLog.events.clear();
    ballLog.normals.clear();
    ballLog.points.clear();
  }
  // A wall without friction (for a ball without friction), so that a spinning ball does not climb it.
  Object& smoothWall(std::string name, float x, float thickness = 0.5f) {
    Object& wall = test::makeBox(world, std::move(name), {x, 1, 0}, {thickness, 2, 4});
    wall.get<Collider>()->setMaterial({.bounciness = 0.0f, .friction = 0.0f});
    ball.get<Collider>()->setMaterial({.bounciness = 0.0f, .friction = 0.0f});
    return wall;
  }
  // Rolling without slipping, so the ground does not slow it.
  void roll(float speed = 5.0f) {
    ball.get<RigidBody>()->setVelocity({speed, 0, 0});
    ball.get<RigidBody>()->setAngularVelocity({0, 0, -speed / 0.5f});
  }
  // Events on the ball about one other object, in order.
  std::vector<std::string> about(const ContactLog& log, const std::string& name) const {
    std::vector<std::string> out;
    for (const auto& e : log.events)
      if (e.ends_with(":" + name) && (out.empty() || out.back() != e)) out.push_back(e);
    return out;
  }
};

}  // namespace

TEST_F(RollingBall, RollingThroughATriggerGivesOneEnterStaysAndOneExit) {
  Object& zone = test::makeBox(world, "Finish", {4, 1, 0}, {2, 2, 4}, true);
  zone.setTag("Finish");
  ContactLog& zoneLog = zone.add<ContactLog>();
  roll();
  steps(world, 100);  // 10 m: in and out again
  EXPECT_GT(ball.transform().position().x, 7.0f);
  std::vector<std::string> expected{"trigger-enter:Finish", "trigger-stay:Finish", "trigger-exit:Finish"};
  EXPECT_EQ(about(ballLog, "Finish"), expected);
  EXPECT_EQ(ballLog.count("trigger-enter:Finish"), 1);
  EXPECT_EQ(ballLog.count("trigger-exit:Finish"), 1);
  EXPECT_GT(ballLog.count("trigger-stay:Finish"), 10);
  std::vector<std::string> seen{"trigger-enter:Soccer Ball", "trigger-stay:Soccer Ball",
                                "trigger-exit:Soccer Ball"};
  EXPECT_EQ(about(zoneLog, "Soccer Ball"), seen);
  // The trigger did not slow the ball.
  EXPECT_NEAR(ball.get<RigidBody>()->velocity().x, 5.0f, 0.5f);
}

TEST_F(RollingBall, HittingADefenderGivesOneCollisionEnterNamingIt) {
  Object& defender = smoothWall("Defender", 4, 1);
  defender.setTag("Defence");
  ContactLog& defenderLog = defender.add<ContactLog>();
  roll();
  steps(world, 60);
  EXPECT_EQ(ballLog.count("collision-enter:Defender"), 1);
  EXPECT_EQ(defenderLog.count("collision-enter:Soccer Ball"), 1);
  EXPECT_LT(ball.transform().position().x, 3.5f + 0.01f);  // stopped at the face
  // Normal from the defender toward the ball, at the defender's face.
  ASSERT_FALSE(ballLog.normals.empty());
  EXPECT_NEAR(ballLog.normals[0].x, -1.0f, 1e-3);
  EXPECT_NEAR(ballLog.points[0].x, 3.5f, 0.05f);
  EXPECT_EQ(ballLog.count("collision-enter:Ground"), 0);  // rolling keeps the contact with the ground
}

TEST_F(RollingBall, AnIgnoredPairLetsTheBallThroughThatShapeOnly) {
  Object& first = smoothWall("First", 3);
  smoothWall("Second", 8);
  physics.ignoreCollision(*ball.get<Collider>(), *first.get<Collider>());
  EXPECT_TRUE(physics.isIgnoring(*first.get<Collider>(), *ball.get<Collider>()));
  roll();
  steps(world, 200);
  EXPECT_GT(ball.transform().position().x, 3.5f);
  EXPECT_LT(ball.transform().position().x, 7.75f + 0.01f);
  EXPECT_TRUE(about(ballLog, "First").empty());
  EXPECT_EQ(ballLog.count("collision-enter:Second"), 1);
}

TEST_F(RollingBall, SwitchingOffAPairOnFirstTouchDropsTheContactAlreadyMade) {
  // What a ball that ignores untagged scenery does: the first touch switches the pair off.
  struct IgnoreUntagged : engine::Component {
    void onCollisionEnter(const engine::Collision& c) override {
      if (!c.other.compareTag("Untagged")) return;
      world().subsystem<PhysicsWorld>().ignoreCollision(*object().get<Collider>(), *c.other.get<Collider>());
    }
  };
  ball.add<IgnoreUntagged>();
  smoothWall("Crate", 3);
  Object& wall = smoothWall("Back", 8);
  wall.setTag("Wall");
  roll();
  steps(world, 40);
  // Pushed on: it passes the crate it touched once, but not the wall behind it.
  for (int i = 0; i < 150; ++i) {
    ball.get<RigidBody>()->addForce({20, 0, 0});
    steps(world, 1);
  }
  EXPECT_GT(ball.transform().position().x, 3.5f);
  EXPECT_LT(ball.transform().position().x, 7.75f + 0.01f);
  EXPECT_EQ(ballLog.count("collision-enter:Crate"), 1);
  EXPECT_LE(ballLog.count("collision-exit:Crate"), 1);
  EXPECT_EQ(ballLog.count("collision-stay:Crate"), 0);
  EXPECT_EQ(ballLog.count("collision-enter:Back"), 1);
}

TEST_F(RollingBall, ATriggerTurnedSolidStopsTheBall) {
  // A glass box: the ball touching its trigger turns it solid, and then crashes into it.
  struct Glass : engine::Component {
    void onTriggerEnter(Object& other) override {
      if (other.name() != "Soccer Ball") return;
      object().get<Collider>()->setTrigger(false);
      object().setTag("Defence");
    }
  };
  Object& glass = test::makeBox(world, "Glass", {4, 1, 0}, {1.5f, 2, 4}, true);
  glass.transform().setLocalScale({1, 1, 1});
  glass.add<Glass>();
  roll();
  steps(world, 80);
  EXPECT_FALSE(glass.get<Collider>()->isTrigger());
  EXPECT_EQ(ballLog.count("trigger-enter:Glass"), 1);
  EXPECT_EQ(ballLog.count("trigger-exit:Glass"), 1);  // the trigger pair ended when it turned solid
  // It bounces back, and its spin rolls it against the glass once more, at a crawl.
  EXPECT_EQ(ballLog.count("collision-enter:Glass"), 2);
  EXPECT_LT(ball.transform().position().x, 5.0f);
}

TEST_F(RollingBall, LayersThatDoNotCollideLetTheBallPassAfterARunTimeChange) {
  Object& gate = test::makeBox(world, "Gate", {3, 1, 0}, {0.5f, 2, 4});
  physics.setLayersCollide(0, 9, false);
  EXPECT_FALSE(physics.layersCollide(9, 0));
  gate.setLayer(9);
  roll();
  steps(world, 60);
  EXPECT_GT(ball.transform().position().x, 4.0f);
  EXPECT_TRUE(about(ballLog, "Gate").empty());
  // Back on the ball's layer: the next pass is blocked.
  gate.setLayer(0);
  ball.get<RigidBody>()->setVelocity({-5, 0, 0});
  steps(world, 60);
  EXPECT_GT(ball.transform().position().x, 3.25f);
  EXPECT_EQ(ballLog.count("collision-enter:Gate"), 1);
}

TEST_F(RollingBall, ACallbackThatDestroysTheOtherObjectEndsItsEventsSafely) {
  struct Smash : engine::Component {
    void onCollisionEnter(const engine::Collision& c) override {
      if (c.other.compareTag("Brick")) world().destroy(c.other);
    }
  };
  ball.add<Smash>();
  Object& brick = test::makeBox(world, "Brick", {3, 1, 0}, {0.5f, 2, 4});
  brick.setTag("Brick");
  ContactLog& brickLog = brick.add<ContactLog>();
  roll();
  steps(world, 60);
  EXPECT_EQ(world.find("Brick"), nullptr);
  EXPECT_EQ(about(ballLog, "Brick"), std::vector<std::string>{"collision-enter:Brick"});
  (void)brickLog;  // freed with the brick; it may only have heard its own enter
  // The ball rolls on once the brick is gone.
  ball.get<RigidBody>()->setVelocity({5, 0, 0});
  steps(world, 40);
  EXPECT_GT(ball.transform().position().x, 4.0f);
}

TEST_F(RollingBall, ACallbackThatDestroysItsOwnObjectStopsItsOtherCallbacks) {
  struct Vanish : engine::Component {
    void onTriggerEnter(Object&) override { world().destroy(object()); }
  };
  Object& zone = test::makeBox(world, "Zone", {3, 1, 0}, {2, 2, 4}, true);
  zone.add<Vanish>();
  ContactLog& zoneLog = zone.add<ContactLog>();  // after Vanish on the same object
  roll();
  std::vector<std::string> heardByZone;
  for (int i = 0; i < 60 && world.find("Zone"); ++i) {
    steps(world, 1);
    if (world.find("Zone")) heardByZone = zoneLog.events;
  }
  EXPECT_TRUE(heardByZone.empty());
  EXPECT_EQ(ballLog.count("trigger-enter:Zone"), 1);
  EXPECT_EQ(ballLog.count("trigger-exit:Zone"), 0);  // a destroyed object is not reported again
  steps(world, 30);
  EXPECT_EQ(about(ballLog, "Zone").size(), 1u);
}

TEST_F(RollingBall, AnObjectSwitchedOffInsideATriggerGetsOneExitOnTheOtherSide) {
  Object& zone = test::makeBox(world, "Zone", {0, 1, 0}, {4, 2, 4}, true);
  ContactLog& zoneLog = zone.add<ContactLog>();
  steps(world, 5);
  ASSERT_EQ(zoneLog.count("trigger-enter:Soccer Ball"), 1);
  ball.setActive(false);
  steps(world, 5);
  EXPECT_EQ(zoneLog.count("trigger-exit:Soccer Ball"), 1);
  EXPECT_EQ(ballLog.count("trigger-exit:Zone"), 0);  // the switched-off side hears nothing
  ball.setActive(true);
  steps(world, 5);
  EXPECT_EQ(zoneLog.count("trigger-enter:Soccer Ball"), 2);
  EXPECT_EQ(ballLog.count("trigger-enter:Zone"), 2);

  // A switched-off shape (not the whole object) ends its pairs the same way.
  ball.get<Collider>()->setEnabled(false);
  steps(world, 2);
  EXPECT_EQ(zoneLog.count("trigger-exit:Soccer Ball"), 2);

  // A trigger destroyed while the ball is inside: the ball gets no exit and no more events.
  ball.get<Collider>()->setEnabled(true);
  steps(world, 2);
  world.destroy(zone);
  std::size_t before = about(ballLog, "Zone").size();
  int exits = ballLog.count("trigger-exit:Zone");
  steps(world, 10);
  EXPECT_EQ(ballLog.count("trigger-exit:Zone"), exits);
  EXPECT_EQ(about(ballLog, "Zone").size(), before);
}

TEST(Contacts, ShapesOnAChildReportToTheChildAndToTheBodysObject) {
  World world;
  test::makeGround(world);
  Object& body = world.create("Defender Root");
  body.transform().setPosition({0, 3, 0});
  body.add<RigidBody>();
  ContactLog& rootLog = body.add<ContactLog>();
  Object& part = world.create("Feet", &body);
  part.transform().setLocalPosition({0, -1, 0});
  part.add<Collider>(Collider::box({1, 1, 1}));
  ContactLog& partLog = part.add<ContactLog>();
  steps(world, 100);
  EXPECT_EQ(partLog.count("collision-enter:Ground"), 1);
  EXPECT_EQ(rootLog.count("collision-enter:Ground"), 1);
  // The child's shape carries the body: it rests on the ground with its feet.
  EXPECT_NEAR(body.transform().position().y, 1.5f, 0.05f);
}

TEST(Contacts, KinematicWallsEnterTriggersButMakeNoContactsWithStaticShapes) {
  struct Slide : engine::Component {
    void onFixedUpdate() override { transform().translate({0.1f, 0, 0}); }
  };
  World world;
  Object& ground = test::makeGround(world);
  ContactLog& groundLog = ground.add<ContactLog>();
  Object& gate = test::makeBox(world, "Gate", {5, 1, 0}, {1, 2, 4}, true);
  ContactLog& gateLog = gate.add<ContactLog>();
  Object& wall = test::makeBox(world, "Wall", {0, 0.99f, 0}, {1, 2, 1});
  wall.setTag("Wall");
  wall.add<RigidBody>(engine::RigidBodySettings{.isKinematic = true});
  wall.add<Slide>();
  ContactLog& wallLog = wall.add<ContactLog>();
  steps(world, 100);
  std::vector<std::string> expected{"trigger-enter:Wall", "trigger-stay:Wall", "trigger-exit:Wall"};
  EXPECT_EQ(gateLog.compressed(), expected);
  EXPECT_TRUE(groundLog.events.empty());
  EXPECT_EQ(wallLog.count("trigger-enter:Gate"), 1);
  EXPECT_EQ(wallLog.count("collision-enter:Ground"), 0);
}

TEST(Contacts, AHardKickDoesNotPassThroughAThinWall) {
  World world;
  world.subsystem<PhysicsWorld>().setGravity({0, 0, 0});
  Object& ball = test::makeBall(world, {0, 1, 0});
  ContactLog& log = ball.add<ContactLog>();
  test::makeBox(world, "Board", {0, 1, 10}, {4, 4, 0.2f});
  ball.get<RigidBody>()->setVelocity({0, 0, 100});  // 2 m a step
  steps(world, 20);
  EXPECT_LT(ball.transform().position().z, 10.0f);
  EXPECT_EQ(log.count("collision-enter:Board"), 1);
}

TEST_F(RollingBall, ASwitchedOffShapeOnTheObjectDoesNotSilenceItsOtherComponents) {
  // A glass box: a trigger sphere, and a solid box kept off until the ball touches it.
  Object& box = world.create("Box");
  box.transform().setPosition({4, 1, 0});
  box.add<Collider>(Collider::sphere(1.2f, true));
  box.add<Collider>(Collider::box({2, 2, 2})).setEnabled(false);
  ContactLog& boxLog = box.add<ContactLog>();
  roll();
  steps(world, 60);
  EXPECT_EQ(boxLog.count("trigger-enter:Soccer Ball"), 1);
}
