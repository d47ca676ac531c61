// The ball's reactions to what it touches, by tag, on map 0 of season 1.

#include <gtest/gtest.h>

#include "engine/physics/physics_world.hpp"
#include "play_fixture.hpp"

using namespace vandrel;

namespace {

// Puts the ball in touch with tagged volumes and blocks on the first map and checks which flags,
// effects and sounds follow. Volumes are reached by placing the ball; solid blocks are reached by
// a real kick into the box that onFirstKick() retags, so those cases differ by tag alone.
// Reloading the season between cases clears the flags and the block.
class Contacts : public ::testing::Test {
 protected:
  void SetUp() override { w.loadSeason(1, 0); }
  // A solid box with a tag on the first kick's diagonal.
  engine::Object& onFirstKick(const std::string& tag) {
    w.blockFirstKick();
    engine::Object* block = w.world().find("TestDefence");
    block->setTag(tag);
    return *block;
  }
  int countNamed(const std::string& name) {
    int n = 0;
    w.world().visit([&](engine::Object& o) {
      n += o.name() == name;
      return true;
    });
    return n;
  }
  playtest::PlayWorld w;
};

}  // namespace

TEST_F(Contacts, TrickVolumesSetTheirFlagsAndTheTutorialAdvances) {
  // The recording canvas goes in before the ball moves, so its counts cover the whole test.
  auto& canvas = w.recordCanvas();
  w.placeBall({6.25f, 0.3f, 10.0f});
  w.frames(2);
  EXPECT_TRUE(w.ball().MedalEdge);
  w.placeBall({0.0f, 0.3f, 43.5f});
  w.frames(2);
  EXPECT_TRUE(w.ball().MedalDistanceCheck);
  w.placeBall({0.0f, 0.3f, 46.0f});
  w.frames(2);
  EXPECT_FALSE(w.ball().MedalDistanceCheck) << "cleared on leaving the long-distance zone";
  w.placeBall({0.0f, 0.3f, 6.0f});
  w.frames(2);
  EXPECT_EQ(canvas.count("TutorialPanelContinueBtn"), 0) << "the tutorial is done";
  w.prefs().setInt("Tutorial", 0);
  // The ball first goes back to z 2, outside the volume, so that z 6 is entered anew now that the
  // tutorial is on.
  w.placeBall({0.0f, 0.3f, 2.0f});
  w.frames(2);
  w.placeBall({0.0f, 0.3f, 6.0f});
  w.frames(2);
  EXPECT_EQ(canvas.count("TutorialPanelContinueBtn"), 1) << "during the tutorial the volume turns the page";
}

TEST_F(Contacts, TheGoalFrameTheBrickAndTheKeeperEachHaveTheirEffect) {
  onFirstKick("UpRights");
  w.tap();
  w.run(0.5);
  EXPECT_TRUE(w.ball().MedalColumn);
  EXPECT_FALSE(w.ball().LoseDone) << "the frame does not end the attempt";

  w.loadSeason(1, 0);
  onFirstKick("Brick");
  w.world().setTimeScale(0.6);
  w.tap();
  // At scale 0.6 these 0.45 s are 0.27 s of game time.
  w.run(0.45);  // the ball reaches the wall in slow motion
  EXPECT_GE(countNamed("BrickParticle"), 1);
  EXPECT_EQ(w.world().timeScale(), 0.6);
  w.run(0.6);
  EXPECT_EQ(w.world().timeScale(), 1.0) << "play resumes at full speed 0.3 s after a brick";

  w.loadSeason(1, 0);
  onFirstKick("Goaler");
  w.tap();
  w.run(0.3);
  EXPECT_TRUE(w.ball().MedalGoalerRage);
  // The touch has happened by 0.3 s but its sound has not; at 0.7 s the 0.4 s delay must be over.
  EXPECT_EQ(countNamed("MissedAudioEffect"), 0);
  w.run(0.4);
  EXPECT_EQ(countNamed("MissedAudioEffect"), 1) << "the save sound 0.4 s after the touch";
}

TEST_F(Contacts, WithIgnoreUntaggedAPlainObjectIsTouchedOnlyOnce) {
  w.ball().ignoreUntagged = true;
  engine::Object& wall = onFirstKick("Untagged");
  w.tap();
  w.run(0.5);
  auto& physics = w.world().subsystem<engine::PhysicsWorld>();
  // After the first touch the two colliders are set to ignore one another, so the ball can pass
  // through from then on.
  EXPECT_TRUE(physics.isIgnoring(*w.ballObject()->get<engine::Collider>(), *wall.get<engine::Collider>()));
  EXPECT_FALSE(w.ball().LoseDone);
}

TEST_F(Contacts, AHazardEndsTheAttemptWithoutCountingForTheSkip) {
  w.ball().CollideAndDestroy();
  EXPECT_TRUE(w.ball().LoseDone);
  EXPECT_TRUE(w.ball().endShooting);
  EXPECT_EQ(w.prefs().getInt("LostBall"), 1);
  // A crash into a block raises both counters; this path raises "LostBall" alone.
  EXPECT_EQ(w.prefs().getInt("LossCountSkip"), 0);
  w.ball().CollideAndDestroy();  // a second hit of the same attempt changes nothing
  w.run(1.3);
  EXPECT_TRUE(w.ball().RePosCalled);
  w.run(0.5);
  EXPECT_TRUE(w.ball().isReady);
}
