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

// A pass calls components in creation order and sees changes made during it: one switched on
// behind the pass's position runs in this pass, one switched on in front of it waits for the
// next, one switched off in front of it is not called, one destroyed runs until the frame ends,
// and one made during the pass waits for the next frame's pass (it starts before it).
TEST(Lifecycle, APassSeesWhatEarlierComponentsChangeDuringIt) {
  struct Switcher : engine::Component {
    Journal* journal = nullptr;
    std::vector<engine::Component*> on, off;
    engine::Object* doomed = nullptr;
    bool spawn = false;
    void onUpdate() override {
      if (!journal) return;
      journal->push_back("switcher");
      for (auto* c : on) c->setEnabled(true);
      for (auto* c : off) c->setEnabled(false);
      on.clear();
      off.clear();
      if (doomed) world().destroy(*doomed);
      doomed = nullptr;
      if (spawn) {
        auto& late = world().create("late").add<Probe>();
        late.journal = journal;
        late.label = "late";
        spawn = false;
      }
    }
  };
  Journal j;  // outlives the world, whose teardown still reports
  World world;
  auto probe = [&](const char* label) -> Probe& {
    auto& p = world.create(label).add<Probe>();
    p.label = label;
    return p;
  };
  Probe& before = probe("before");  // made before the switcher: the pass is past it
  auto& switcher = world.create("switcher").add<Switcher>();
  Probe& after = probe("after");
  Probe& stopped = probe("stopped");
  Probe& gone = probe("gone");
  runFrames(world, 1);  // all started
  before.setEnabled(false);
  after.setEnabled(false);
  runFrames(world, 1);  // out of the passes for good
  for (Probe* p : {&before, &after, &stopped, &gone}) p->journal = &j;
  switcher.journal = &j;
  switcher.on = {&before, &after};
  switcher.off = {&stopped};
  switcher.doomed = &gone.object();
  switcher.spawn = true;
  runFrames(world, 1);
  EXPECT_EQ(j, (Journal{"switcher", "before.enable", "after.enable", "stopped.disable", "after.update",
                        "gone.update", "late.start", "gone.disable", "gone.destroy"}));
  j.clear();
  runFrames(world, 1);
  EXPECT_EQ(j, (Journal{"before.update", "switcher", "after.update", "late.update"}));
}

TEST(Lifecycle, ACallbackThatThrowsIsLoggedAndTheFrameGoesOn) {
  struct Thrower : engine::Component {
    void onUpdate() override { throw std::runtime_error("boom"); }
  };
  World world;
  world.create("bad").add<Thrower>();
  auto& p = world.create("good").add<Probe>();
  base::Log::setStderrEnabled(false);
  runFrames(world, 2);
  base::Log::setStderrEnabled(true);
  EXPECT_EQ(p.updates, 2);
}
