// The small level components: shuttles, timed removal, brick walls, gate helpers, teleporters.

#include "engine/ui/image.hpp"
#include "game/play/level/brick_handler.hpp"
#include "game/play/level/gates.hpp"
#include "game/play/level/housekeeping.hpp"
#include "game/play/level/motion.hpp"
#include "game/play/play_fixture.hpp"
#include "platform/services.hpp"

using namespace vandrel;
using namespace vandrel::game::play;

namespace {

// The centre stays at the world origin, which is why the length of a platform's position is also
// its distance from the centre.
class LevelScene : public test::PlayScene {
 protected:
  engine::Object& centre = world.create("Centre");

  // Puts a platform on the x axis at the given distance, shuttling between 2 and 5 units from the
  // centre at 2 units a second. The two flags give the starting direction, outward or inward; both
  // may be false.
  LoopMovement& makeLoop(float startDistance, bool open, bool close) {
    engine::Object& o = make("Platform", {startDistance, 0, 0}, [&](engine::Object& p) {
      auto& m = p.add<LoopMovement>();
      m.centerObject = &centre;
      m.speed = 2.0f;
      m.minDistance = 2.0f;
      m.maxDistance = 5.0f;
      m.open = open;
      m.close = close;
    });
    return *o.get<LoopMovement>();
  }
  float distance(const LoopMovement& m) { return glm::length(m.transform().position()); }
};

}  // namespace

// From 3 the platform needs 1 s to reach 5, then 1.5 s for each crossing of 3 units. Eight seconds
// hold five turns, as the sixth would come at 8.5 s.
TEST_F(LevelScene, LoopMovementShuttlesBetweenItsLimits) {
  LoopMovement& m = makeLoop(3.0f, true, false);
  float lowest = 10.0f, highest = 0.0f;
  std::vector<bool> outward;  // the direction at each turn
  bool wasOpen = m.open;
  for (int i = 0; i < 60 * 8; ++i) {  // 2 units/s: turns at 1, 2.5, 4, 5.5 and 7 s
    frames(1, 1.0 / 60);
    lowest = std::min(lowest, distance(m));
    highest = std::max(highest, distance(m));
    if (m.open != wasOpen) outward.push_back(m.open);
    wasOpen = m.open;
  }
  // A turn is made only once a limit is reached, so the platform may overshoot by part of a step;
  // a frame moves it about 0.03 units.
  EXPECT_NEAR(highest, 5.0f, 0.05f);
  EXPECT_NEAR(lowest, 2.0f, 0.05f);
  EXPECT_EQ(outward, (std::vector<bool>{false, true, false, true, false}));
  EXPECT_NEAR(m.transform().position().y, 0.0f, 1e-5);  // straight along the line from the centre
}

// At 3 the platform is between its limits, so nothing ever gives it a direction. At 6 it is beyond
// the maximum of 5, starts closing, and after one second at speed 2 stands at 4.
TEST_F(LevelScene, LoopMovementWithNeitherDirectionStaysUntilALimitIsReached) {
  LoopMovement& still = makeLoop(3.0f, false, false);
  LoopMovement& pastMax = makeLoop(6.0f, false, false);
  seconds(1);
  EXPECT_FLOAT_EQ(distance(still), 3.0f);
  EXPECT_NEAR(distance(pastMax), 4.0f, 0.05f);  // beyond the limit: it turns back at once
  EXPECT_TRUE(pastMax.close);
}

// At a time scale of 0.6 a timer on game time would need about 3.3 real seconds; these two must
// run out between 1.9 and 2.1. One object is destroyed, the other only switched off, so it can be
// used again.
TEST_F(LevelScene, DestroyerTimerCountsRealSecondsEvenInSlowMotion) {
  engine::Object& gone = make("Effect", {}, [](engine::Object& e) { e.add<DestroyerTimer>().timer = 2.0f; });
  engine::Object& off = make("Caption", {}, [](engine::Object& e) {
    auto& t = e.add<DestroyerTimer>();
    t.timer = 2.0f;
    t._action = DestroyerTimer::Action::setOff;
  });
  engine::Handle<engine::Object> goneHandle = &gone;
  world.setTimeScale(0.6);  // slow motion
  seconds(1.9);
  EXPECT_TRUE(goneHandle);
  EXPECT_TRUE(off.activeSelf());
  seconds(0.2);
  EXPECT_FALSE(goneHandle);
  EXPECT_FALSE(off.activeSelf());
  // Switched on again, it counts again from the start.
  off.setActive(true);
  seconds(1.9);
  EXPECT_TRUE(off.activeSelf());
  seconds(0.2);
  EXPECT_FALSE(off.activeSelf());
}

TEST_F(LevelScene, EveryAttemptStartsWithAnIntactBrickWall) {
  world.registerTemplate("Bricks", [](engine::Object&) {});
  engine::Object& o =
      make("BrickSpot", {1, 0, 30}, [](engine::Object& b) { b.add<BrickHandler>().BrickWall = "Bricks"; });
  BrickHandler& bricks = *o.get<BrickHandler>();
  frames(1);
  engine::Handle<engine::Object> first = bricks.wall();
  ASSERT_TRUE(first);
  EXPECT_EQ(first.get()->parent(), &o);
  EXPECT_EQ(first.get()->transform().position(), glm::vec3(1, 0, 30));
  frames(5);
  // With no new attempt the wall must be the same object, not a fresh copy made every frame.
  EXPECT_EQ(engine::Handle<engine::Object>(bricks.wall()), first);
  controller.generateAgent = true;
  // The flag stays up for two frames, and still only one wall may be left afterwards, which the
  // child count checks.
  frames(2);
  controller.generateAgent = false;
  frames(1);
  EXPECT_FALSE(first);
  ASSERT_NE(bricks.wall(), nullptr);
  EXPECT_EQ(o.childCount(), 1u);
}

TEST_F(LevelScene, GateHelpersFadeOverTheSeasons) {
  // The opacities fit a loss of 0.2 for each season after the first: season 3 gives 1 - 2 x 0.2 =
  // 0.6, season 6 gives 0, and later seasons stay at 0 instead of going negative.
  for (auto [season, opacity] : {std::pair{1, 1.0f}, {3, 0.6f}, {6, 0.0f}, {8, 0.0f}}) {
    world.services().prefs->setInt("Season", season);
    engine::Object& mark = world.create("Mark");
    auto& image = mark.add<engine::ui::Image>();
    make("Helpers", {}, [&](engine::Object& h) { h.add<GateHelperHandler>().helpers = {&image}; });
    frames(1);
    EXPECT_NEAR(image.colour.a, opacity, 1e-5) << "season " << season;
    // Only the alpha changes; the colour itself is kept.
    EXPECT_EQ(image.colour.r, 1.0f);
  }
}

TEST_F(LevelScene, ATeleporterSendsTheBallToOneOfItsDestinations) {
  make("Teleporter", {0, 0, 10}, [](engine::Object& t) {
    t.add<engine::Collider>(engine::Collider::box({4, 4, 4}, true));
    // Both destinations share z = 40 and differ only in the sign of x, so the checks hold
    // whichever one is picked.
    t.add<TransformManager>().Destination = {{5, 0.5f, 40}, {-5, 0.5f, 40}};
  });
  frames(1);
  moveBall({0, 0.5f, 10});
  frames(2);
  glm::vec3 p = ball.transform().position();
  EXPECT_EQ(p.z, 40.0f);
  EXPECT_EQ(std::abs(p.x), 5.0f);
}
