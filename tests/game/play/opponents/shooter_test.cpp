// The shooter fires every ShootTime seconds of the ball's presence; bullets and their removers.

#include "game/play/opponents/bullet_removers.hpp"
#include "game/play/opponents/police_shooting.hpp"
#include "game/play/play_fixture.hpp"

using namespace vandrel;
using game::play::PoliceShooting;

namespace {

// The scene holds one shooter at z 20 with a trigger area around it. Tests bring the ball to z 18
// to count as present and to z -50 to count as away.
class ShooterScene : public test::PlayScene {
 protected:
  // Counted in the template's builder, so it grows when a bullet is fired and does not fall when
  // one is destroyed.
  int bullets = 0;
  PoliceShooting* shooter = nullptr;
  void SetUp() override {
    world.registerTemplate("Bullet", [this](engine::Object& b) {
      ++bullets;
      b.setTag("Defence");
    });
    engine::Object& o = make("Police", {0, 0, 20}, [](engine::Object& p) {
      p.add<engine::Collider>(engine::Collider::box({10, 4, 10}, true));
      p.addChild("Pivot").addChild("Muzzle");
      auto& s = p.add<PoliceShooting>();
      s.Bullet = "Bullet";
      s.ShootTime = 2.0f;
      // The handles are looked up by path, so the children have to be added before these lines.
      s.Pivot = p.findChild("Pivot");
      s.StartPos = p.findChild("Pivot/Muzzle");
    });
    shooter = o.get<PoliceShooting>();
    frames(1);
  }
};

}  // namespace

TEST_F(ShooterScene, FiresTwiceInFiveSecondsOfPresence) {
  moveBall({3, 0.5f, 18});
  seconds(5);
  // With a ShootTime of 2 the shots fall at about 2 and 4 seconds; the third would need 6.
  EXPECT_EQ(bullets, 2);
  // The pivot looks at the ball at its own height.
  glm::vec3 f = shooter->Pivot.get()->transform().forward();
  EXPECT_NEAR(f.y, 0.0f, 1e-4);
  EXPECT_GT(f.x, 0.0f);
}

TEST_F(ShooterScene, KeepsItsCountWhileTheBallIsOutside) {
  moveBall({3, 0.5f, 18});
  seconds(1.5);
  moveBall({0, 0.5f, -50});
  seconds(3);
  EXPECT_EQ(bullets, 0);
  // Three seconds away neither add to the count nor clear it.
  EXPECT_NEAR(shooter->Timer, 1.5f, 0.03f);
  moveBall({3, 0.5f, 18});
  // This brings the presence to 1.9 seconds, just short of a shot; the next 0.2 carry it past 2.
  seconds(0.4);
  EXPECT_EQ(bullets, 0);
  seconds(0.2);
  EXPECT_EQ(bullets, 1);  // 1.5 + 0.5 seconds of presence
  // The count starts again after a shot, so about 0.1 is left of the 2.1 seconds.
  EXPECT_LT(shooter->Timer, 0.2f);
}

TEST_F(ShooterScene, BulletsDieOnTimeOrOnAWallThatStopsThem) {
  engine::Object& timed =
      make("Bullet", {0, 0, 100}, [](engine::Object& b) { b.add<game::play::DestroyBullet>().timer = 1.0f; });
  engine::Handle<engine::Object> h = &timed;
  seconds(0.9);
  EXPECT_TRUE(h);
  seconds(0.2);
  EXPECT_FALSE(h);

  make("Stopper", {0, 0, 200}, [](engine::Object& w) {
    w.add<engine::Collider>(engine::Collider::box({4, 4, 1}, true));
    w.add<game::play::BulletDestroyer>();
  });
  // The two shots differ in nothing but their tag, so the survival of the untagged one shows that
  // the tag decides. They start at z 195, outside the stopper at z 200, and are kinematic so that
  // the test alone moves them.
  auto flying = [&](const char* tag) {
    engine::Object& b = world.create("Shot");
    b.setTag(tag);
    b.transform().setPosition({0, 0, 195});
    b.add<engine::RigidBody>(engine::RigidBodySettings{.useGravity = false, .isKinematic = true});
    b.add<engine::Collider>(engine::Collider::sphere(0.2f));
    return engine::Handle<engine::Object>(&b);
  };
  engine::Handle<engine::Object> bullet = flying("Defence"), leaf = flying("Untagged");
  // One frame with the shots outside comes first, so that the move below is an entry into the
  // trigger.
  frames(1);
  bullet.get()->transform().setPosition({0, 0, 200});
  leaf.get()->transform().setPosition({0, 0, 200});
  frames(2);
  EXPECT_FALSE(bullet);
  EXPECT_TRUE(leaf);
}

TEST_F(ShooterScene, TheSpecialBallClearsOneDefenderForTwoSeconds) {
  engine::Object& defender = world.create("Defender");
  defender.setTag("Defence");
  defender.transform().setPosition({0, 0, 300});
  defender.add<engine::Collider>(engine::Collider::box({1, 2, 1}));
  engine::Object& effect = make("Shield", {0, 0, 295}, [](engine::Object& e) {
    e.add<engine::RigidBody>(engine::RigidBodySettings{.useGravity = false, .isKinematic = true});
    e.add<engine::Collider>(engine::Collider::sphere(1.0f, true));
    e.add<game::play::SpecialBallDefenceDestroyer>();
  });
  engine::Handle<engine::Object> remover = &effect;
  frames(1);
  effect.transform().setPosition({0, 0, 300});
  frames(2);
  EXPECT_FALSE(defender.activeSelf());
  seconds(1.9);
  EXPECT_FALSE(defender.activeSelf());
  // Together with the 1.9 seconds above this passes the 2 second mark: the defender is back and
  // the effect object is gone.
  seconds(0.2);
  EXPECT_TRUE(defender.activeSelf());
  EXPECT_FALSE(remover);
}
