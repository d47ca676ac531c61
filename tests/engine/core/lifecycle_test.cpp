// Component callbacks: creation, enabling, first frame, destruction.

#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "probe.hpp"

using namespace vandrel;
using engine::Object;
using engine::World;
using test::Probe;
using test::runFrames;

using Journal = std::vector<std::string>;

TEST(Lifecycle, StartRunsOnceBeforeTheFirstUpdate) {
  Journal j;  // outlives the world, whose teardown still reports
  World world;
  auto& p = world.create("a").add<Probe>();
  p.journal = &j;  // set after onCreate/onEnable: only frame callbacks are recorded here
  runFrames(world, 3);
  EXPECT_EQ(j, (Journal{"probe.start", "probe.update", "probe.update", "probe.update"}));
}

TEST(Lifecycle, ObjectCreatedMidFrameStartsBeforeItsFirstUpdate) {
  struct Spawner : engine::Component {
    Journal* journal = nullptr;
    bool spawned = false;
    void onUpdate() override {
      if (spawned) return;
      spawned = true;
      auto& p = world().create("late").add<Probe>();
      p.journal = journal;
      p.label = "late";
    }
  };
  Journal j;  // outlives the world, whose teardown still reports
  World world;
  world.create("spawner").add<Spawner>().journal = &j;
  runFrames(world, 3);
  ASSERT_FALSE(j.empty());
  EXPECT_EQ(j.front(), "late.start");
  EXPECT_EQ(std::count(j.begin(), j.end(), "late.start"), 1);
  EXPECT_EQ(std::count(j.begin(), j.end(), "late.update"), 2);  // frames 2 and 3
}

TEST(Lifecycle, DetachedTreeWakesOnAdoptionWithItsFieldsSet) {
  Journal j;  // outlives the world, whose teardown still reports
  World world;
  auto root = world.createDetached("root");
  auto& p = root->addChild("child").add<Probe>();
  p.journal = &j;
  EXPECT_TRUE(j.empty());  // nothing wakes outside the world
  world.adopt(std::move(root));
  EXPECT_EQ(j, (Journal{"probe.create", "probe.enable"}));
}

TEST(Lifecycle, DeactivatingAParentDisablesChildrenAndStopsTheirUpdates) {
  Journal j;  // outlives the world, whose teardown still reports
  World world;
  auto root = world.createDetached("root");
  auto& p = root->addChild("child").add<Probe>();
  p.journal = &j;
  Object* parent = &world.adopt(std::move(root));
  runFrames(world, 1);
  parent->setActive(false);
  runFrames(world, 2);
  parent->setActive(true);
  runFrames(world, 1);
  EXPECT_EQ(j, (Journal{"probe.create", "probe.enable", "probe.start", "probe.update", "probe.disable",
                        "probe.enable", "probe.update"}));
}

TEST(Lifecycle, InactiveObjectIsNotCreatedUntilFirstShown) {
  Journal j;  // outlives the world, whose teardown still reports
  World world;
  auto root = world.createDetached("panel");
  root->setActive(false);
  root->add<Probe>().journal = &j;
  Object& panel = world.adopt(std::move(root));
  runFrames(world, 1);
  EXPECT_TRUE(j.empty());
  panel.setActive(true);
  EXPECT_EQ(j, (Journal{"probe.create", "probe.enable"}));
}

TEST(Lifecycle, DestroyHappensAtTheEndOfTheFrameAndEmptiesHandles) {
  Journal j;  // outlives the world, whose teardown still reports
  World world;
  Object& o = world.create("doomed");
  auto& p = o.add<Probe>();
  p.journal = &j;
  engine::Handle<Object> ho = o.handle();
  engine::Handle<Probe> hp = &p;
  world.destroy(o);
  EXPECT_TRUE(ho);  // still there until the frame ends
  runFrames(world, 1);
  EXPECT_FALSE(ho);
  EXPECT_FALSE(hp);
  EXPECT_EQ(j.back(), "probe.destroy");
  bool called = false;
  hp.with([&](Probe&) { called = true; });
  EXPECT_FALSE(called);
}

TEST(Lifecycle, DelayedDestroyWaitsForGameTime) {
  World world;
  Object& o = world.create("later");
  engine::Handle<Object> h = o.handle();
  world.destroy(o, 1.0);
  runFrames(world, 59);
  EXPECT_TRUE(h);
  runFrames(world, 2);
  EXPECT_FALSE(h);
}

TEST(Lifecycle, ACallbackThatThrowsIsLoggedAndTheFrameGoesOn) {
  struct Thrower : engine::Component {
    void onUpdate() override { throw std::runtime_error("boom"); }
  };
  World world;
  world.create("bad").add<Thrower>();
  auto& p = world.create("good").add<Probe>();
  platform::Log::setStderrEnabled(false);
  runFrames(world, 2);
  platform::Log::setStderrEnabled(true);
  EXPECT_EQ(p.updates, 2);
}
