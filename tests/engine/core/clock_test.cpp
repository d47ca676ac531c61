// Time scale, fixed steps, delayed calls and routines.

#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "probe.hpp"

using namespace vandrel;
using engine::Object;
using engine::World;
using test::Probe;
using test::runFrames;

// One second of game time gives 50 fixed steps, so a step is 0.02 s. At half scale the next 60
// frames cover 0.5 s and add 25; the count is not reset, so it ends at 75.
TEST(Clock, FixedStepsFollowGameTime) {
  World world;
  auto& p = world.create("p").add<Probe>();
  runFrames(world, 60);  // one game second
  EXPECT_EQ(p.fixedSteps, 50);
  world.setTimeScale(0.5);
  runFrames(world, 60);
  EXPECT_EQ(p.fixedSteps, 75);
}

TEST(Clock, TimeScaleZeroStopsGameTimersAndPhysicsButNotRealTimeWaits) {
  struct Timers : engine::Component {
    int game = 0, real = 0, routineGame = 0, routineReal = 0;
    void onStart() override {
      invoke(0.5, [this] { ++game; });
      invokeRealtime(0.5, [this] { ++real; });
      startRoutine(waitGame());
      startRoutine(waitReal());
    }
    engine::Routine waitGame() {
      co_await engine::waitSeconds(0.5);
      ++routineGame;
    }
    engine::Routine waitReal() {
      co_await engine::waitRealSeconds(0.5);
      ++routineReal;
    }
  };
  World world;
  Object& o = world.create("t");
  auto& t = o.add<Timers>();
  auto& p = o.add<Probe>();
  world.setTimeScale(0.0);
  // 120 frames are 2 s of real time, well past the 0.5 s waits, while game time does not move.
  runFrames(world, 120);
  EXPECT_EQ(t.game, 0);
  EXPECT_EQ(t.routineGame, 0);
  EXPECT_EQ(p.fixedSteps, 0);
  EXPECT_EQ(t.real, 1);
  EXPECT_EQ(t.routineReal, 1);
  EXPECT_EQ(p.updates, 120);  // frames go on
  world.setTimeScale(1.0);
  // Half a second is 30 frames; the 31st leaves room for rounding in the summed 1/60 steps.
  runFrames(world, 31);
  EXPECT_EQ(t.game, 1);
  EXPECT_EQ(t.routineGame, 1);
}

TEST(Clock, RepeatingCallCarriesItsOvershoot) {
  struct Ticker : engine::Component {
    std::vector<double> at;
    void onStart() override {
      invokeRepeating(0.25, 0.3, [this] { at.push_back(world().time().time); });
    }
  };
  World world;
  auto& t = world.create("t").add<Ticker>();
  // Frames of 0.125 s; started at 0.125, so due at 0.375, 0.675, 0.975: each next time counts from
  // the last due time, not from the late frame that ran it (which would give 0.375, 0.75, 1.125).
  runFrames(world, 10, 0.125);
  // Doubles can be compared exactly here because multiples of 0.125 are exact in binary. The call
  // after 0.975 is due at 1.275, past the last frame at 1.25, so there are three entries.
  EXPECT_EQ(t.at, (std::vector<double>{0.375, 0.75, 1.0}));
}

TEST(Clock, DestroyedObjectsTimersNeverFire) {
  struct Timer : engine::Component {
    int* fired = nullptr;
    void onStart() override {
      // The pointer is copied into the call, so a call that fired too late would still count in
      // the test's own variable without reading the component.
      invoke(0.2, [f = fired] { ++*f; });
      invokeRealtime(0.2, [f = fired] { ++*f; });
      startRoutine(later());
    }
    engine::Routine later() {
      co_await engine::waitSeconds(0.2);
      ++*fired;
    }
  };
  World world;
  int fired = 0;
  Object& o = world.create("t");
  o.add<Timer>().fired = &fired;
  // One frame runs onStart, which arms all three waits with fired already set; after 1/60 s none
  // of them is due yet.
  runFrames(world, 1);
  world.destroy(o);
  runFrames(world, 60);
  EXPECT_EQ(fired, 0);
  // Zero counts show that the entries were removed, not just passed over when due.
  EXPECT_EQ(world.scheduler().callCount(), 0u);
  EXPECT_EQ(world.scheduler().routineCount(), 0u);
}

TEST(Clock, RoutinesStopWhenTheirObjectIsDeactivatedButCallsGoOn) {
  struct Both : engine::Component {
    int routineSteps = 0, calls = 0;
    void onStart() override {
      startRoutine(loop());
      invoke(0.5, [this] { ++calls; });
    }
    engine::Routine loop() {
      for (;;) {
        ++routineSteps;
        co_await engine::nextFrame();
      }
    }
  };
  World world;
  Object& o = world.create("b");
  auto& b = o.add<Both>();
  runFrames(world, 5);
  int before = b.routineSteps;
  o.setActive(false);
  // Five frames leave the 0.5 s call pending, so these 60 must deliver it while its object is
  // inactive.
  runFrames(world, 60);
  EXPECT_EQ(b.routineSteps, before);
  EXPECT_EQ(b.calls, 1);
}

TEST(Clock, WaitUntilResumesWhenTheConditionHolds) {
  struct Waiter : engine::Component {
    bool open = false, passed = false;
    void onStart() override { startRoutine(run()); }
    engine::Routine run() {
      co_await engine::waitUntil([this] { return open; });
      passed = true;
    }
  };
  World world;
  auto& w = world.create("w").add<Waiter>();
  runFrames(world, 10);
  EXPECT_FALSE(w.passed);
  w.open = true;
  runFrames(world, 1);
  EXPECT_TRUE(w.passed);
}

TEST(Clock, CallsAddedDuringAPassWaitForTheNextTick) {
  struct Chain : engine::Component {
    std::vector<std::uint64_t> frames;
    void onStart() override {
      invoke(0.0, [this] {
        frames.push_back(world().time().frameCount);
        // Queued with no delay from inside a running call: if the same pass took it, both entries
        // would hold the same frame number.
        invoke(0.0, [this] { frames.push_back(world().time().frameCount); });
      });
    }
  };
  World world;
  auto& c = world.create("c").add<Chain>();
  runFrames(world, 4);
  ASSERT_EQ(c.frames.size(), 2u);
  EXPECT_EQ(c.frames[1], c.frames[0] + 1);
}
