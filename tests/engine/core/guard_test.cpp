// The guard at every place the engine calls a component: a throw is logged with the callback and
// the object's path, the component is switched off, and the frame goes on.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/guard.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "probe.hpp"

using namespace vandrel;
using engine::Object;
using engine::World;

namespace {

// Throws once from the callback it is told, and counts how often it threw.
struct Thrower : engine::Component {
  // Must equal one of the labels passed to fail() below; while it is empty, nothing throws.
  std::string where;
  int throws = 0;

  void fail(const char* callback) {
    if (where != callback) return;
    // Counted before the throw, since nothing after it would run.
    ++throws;
    throw std::runtime_error("boom");
  }
  // The co_return is what makes this a coroutine, although it awaits nothing, so the failure comes
  // with no wait before it.
  engine::Routine failAtOnce() {
    fail("routine");
    co_return;
  }
  engine::Routine failAfterAWait() {
    // At about sixty frames a second, 0.05 s is over in the third or fourth frame, well within the
    // twelve that the test runs.
    co_await engine::waitSeconds(0.05);
    fail("routine after a wait");
  }
  engine::Routine failInItsCondition() {
    // The throw comes from the condition while it is being polled, not from the routine's own
    // body. In the other cases the condition stays false, so the routine just keeps waiting.
    co_await engine::waitUntil([this] {
      fail("wait condition");
      return false;
    });
  }

  void onCreate() override { fail("onCreate"); }
  void onEnable() override { fail("onEnable"); }
  // A throw in the first line leaves the rest unscheduled. In every other case all the calls and
  // routines are set up, but each reports its own label to fail(), so just the chosen one throws.
  void onStart() override {
    fail("onStart");
    invoke(0.05, [this] { fail("delayed call"); });
    invokeRealtime(0.05, [this] { fail("real-time call"); });
    // Due several times within the twelve frames, so a count of one also shows that the repetition
    // stopped.
    invokeRepeating(0.05, 0.05, [this] { fail("repeating call"); });
    startRoutine(failAtOnce());
    startRoutine(failAfterAWait());
    startRoutine(failInItsCondition());
    // Nothing else here changes a layer, so this case has to provoke its callback itself, from
    // inside onStart.
    if (where == "onLayerChanged") object().setLayer(3);
  }
  void onFixedUpdate() override { fail("onFixedUpdate"); }
  void onUpdate() override { fail("onUpdate"); }
  void onLateUpdate() override { fail("onLateUpdate"); }
  void onTriggerEnter(Object&) override { fail("onTriggerEnter"); }
  void onLayerChanged() override { fail("onLayerChanged"); }
};

// Collects log messages for as long as it lives. The sink holds a pointer to this object, so the
// destructor has to remove it. The tests declare it before their World, so it is destroyed after
// the World and still receives what teardown logs.
struct LogCapture {
  LogCapture() {
    base::Log::setStderrEnabled(false);
    id = base::Log::addSink(
        [this](base::LogLevel, std::string_view, std::string_view message) { lines.emplace_back(message); });
  }
  ~LogCapture() {
    base::Log::removeSink(id);
    base::Log::setStderrEnabled(true);
  }
  // Both texts must be in the same message: a path in one line and an error in another do not
  // count.
  bool has(const std::string& a, const std::string& b) const {
    for (const auto& l : lines)
      if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;
  int id;
};

class Guard : public ::testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(Guard, AThrowingComponentIsLoggedWithItsPathAndSwitchedOffWhileTheFrameGoesOn) {
  const std::string where = GetParam();
  LogCapture log;
  World world;
  auto& good = world.create("Bystander").add<test::Probe>();
  // Built detached, so that the callback is set before the object wakes.
  auto root = world.createDetached("Root");
  Object& obj = root->addChild("Child").addChild("Obj");
  auto& thrower = obj.add<Thrower>();
  thrower.where = where;
  if (where == "onTriggerEnter") {
    // A ball resting inside the thrower's trigger volume: the first step reports it.
    obj.add<engine::Collider>(engine::Collider::box({4, 4, 4}, true));
    Object& ball = world.create("Ball");
    ball.add<engine::RigidBody>();
    ball.add<engine::Collider>(engine::Collider::sphere(0.5f));
  }
  // onCreate and onEnable run inside this call, before the EXPECT_NO_THROW below. If a throw
  // escaped here, the test would fail with an uncaught exception.
  world.adopt(std::move(root));

  EXPECT_NO_THROW(test::runFrames(world, 12));
  EXPECT_EQ(good.updates, 12) << "the frames went on";
  // Exactly one matters both ways: zero would mean the callback was never reached, and an onUpdate
  // left running would give twelve.
  EXPECT_EQ(thrower.throws, 1) << "switched off after one failure";
  EXPECT_FALSE(thrower.enabled());
  EXPECT_FALSE(thrower.isActiveAndEnabled());
  EXPECT_TRUE(log.has("Root/Child/Obj", "boom")) << ::testing::PrintToString(log.lines);
}

// Each string has to match a label in Thrower letter for letter. A misspelt one would never throw,
// and its case would fail on the count of throws.
INSTANTIATE_TEST_SUITE_P(EveryDispatchPoint, Guard,
                         ::testing::Values("onCreate", "onEnable", "onStart", "onFixedUpdate", "onUpdate",
                                           "onLateUpdate", "delayed call", "real-time call", "repeating call",
                                           "routine", "routine after a wait", "wait condition",
                                           "onTriggerEnter", "onLayerChanged"),
                         [](const auto& param) {
                           // GoogleTest does not allow spaces or hyphens in test names, so they
                           // are dropped: "real-time call" becomes "realtimecall". The results
                           // must stay distinct from each other.
                           std::string name;
                           for (char c : std::string(param.param))
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           return name;
                         });

TEST(GuardHooks, AThrowingSubsystemHookIsLoggedByNameAndTheFrameGoesOn) {
  struct Faulty : engine::Subsystem {
    using Subsystem::Subsystem;
    void lateFrame() override { throw std::runtime_error("hook broke"); }
  };
  LogCapture log;
  World world;
  // Asking for the subsystem is what brings it into the world; the returned reference is not
  // needed.
  world.subsystem<Faulty>();
  auto& good = world.create("Bystander").add<test::Probe>();
  EXPECT_NO_THROW(test::runFrames(world, 3));
  EXPECT_EQ(good.updates, 3);
  EXPECT_TRUE(log.has("lateFrame of", "Faulty")) << ::testing::PrintToString(log.lines);
  EXPECT_TRUE(log.has("lateFrame of", "hook broke"));
}

TEST(GuardHooks, AComponentWhoseDestroyCallbacksThrowIsStillRemoved) {
  // The two callbacks throw different types and texts. Finding "never" in the log below shows that
  // onDestroy still ran after onDisable had failed.
  struct BadEnd : engine::Component {
    void onDisable() override { throw std::runtime_error("no"); }
    void onDestroy() override { throw std::logic_error("never"); }
  };
  LogCapture log;
  World world;
  Object& o = world.create("Doomed");
  engine::Handle<BadEnd> bad = &o.add<BadEnd>();
  // The object stays until the end of a frame, so the throwing callbacks run inside the guarded
  // frame below, not here.
  world.destroy(o);
  EXPECT_NO_THROW(test::runFrames(world, 1));
  EXPECT_FALSE(bad);
  EXPECT_TRUE(log.has("onDisable", "Doomed"));
  EXPECT_TRUE(log.has("onDestroy", "never"));
}
