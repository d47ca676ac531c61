// Scene loads, persistence, lookups and templates.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/world.hpp"
#include "probe.hpp"

using namespace vandrel;
using engine::Object;
using engine::World;
using test::Probe;
using test::runFrames;

namespace {

// Registration order gives the indices the tests use: "First" is 0 and "Second" is 1.
void buildTwoScenes(World& world) {
  world.scenes().add("First", [](World& w) {
    w.create("first-root").setTag("Level");
    Object& keeper = w.create("keeper");
    w.markPersistent(keeper);
  });
  world.scenes().add("Second", [](World& w) { w.create("second-root"); });
}

}  // namespace

TEST(Scenes, LoadKeepsPersistentObjectsAndDropsTheRest) {
  World world;
  buildTwoScenes(world);
  // Builds the scene at once, so the lookups below find its objects without a frame in between.
  ASSERT_TRUE(world.loadSceneNow(0));
  // Handles, not pointers: one of the two objects is destroyed by the load, and its handle then
  // tests false where a pointer would dangle.
  engine::Handle<Object> keeper = world.find("keeper");
  engine::Handle<Object> first = world.find("first-root");
  ASSERT_TRUE(keeper && first);

  EXPECT_TRUE(world.loadScene("Second"));
  EXPECT_EQ(world.activeSceneName(), "First");  // the load waits for the end of the frame
  runFrames(world, 1);
  EXPECT_EQ(world.activeSceneName(), "Second");
  EXPECT_EQ(world.activeSceneIndex(), 1);
  EXPECT_TRUE(keeper);
  EXPECT_FALSE(first);
  EXPECT_NE(world.find("second-root"), nullptr);
}

TEST(Scenes, UnknownSceneIsRefusedAndNothingChanges) {
  World world;
  buildTwoScenes(world);
  world.loadSceneNow(0);
  base::Log::setStderrEnabled(false);
  // Two scenes are registered, so the valid indices are 0 and 1.
  EXPECT_FALSE(world.loadScene(7));
  EXPECT_FALSE(world.loadScene("Nowhere"));
  base::Log::setStderrEnabled(true);
  // A load queued by mistake would take effect at the end of this frame, so the checks come after
  // it.
  runFrames(world, 1);
  EXPECT_EQ(world.activeSceneName(), "First");
  EXPECT_EQ(world.sceneCount(), 2);
}

TEST(Scenes, DestroyCallbacksRunOnSceneUnload) {
  std::vector<std::string> j;  // outlives the world
  World world;
  // The journal is attached once add() has returned, so creation and enabling are not recorded.
  world.scenes().add("A", [&](World& w) { w.create("x").add<Probe>().journal = &j; });
  world.scenes().add("B", [](World&) {});
  world.loadSceneNow(0);
  world.loadScene(1);
  runFrames(world, 1);
  ASSERT_FALSE(j.empty());
  EXPECT_EQ(j.back(), "probe.destroy");
}

TEST(Lookups, FindByNamePathAndTagSeeOnlyActiveObjects) {
  World world;
  Object& ui = world.create("UICanvas");
  Object& panel = world.create("Panel", &ui);
  Object& button = world.create("Play", &panel);
  button.setTag("Button");
  Object& other = world.create("Other");
  other.setTag("Button");

  EXPECT_EQ(world.find("Play"), &button);
  EXPECT_EQ(world.find("UICanvas/Panel/Play"), &button);
  // The path is relative to the object searched from, so it leaves out "UICanvas".
  EXPECT_EQ(ui.findChild("Panel/Play"), &button);
  EXPECT_EQ(ui.child(0), &panel);
  // An index past the last child gives null.
  EXPECT_EQ(ui.child(1), nullptr);
  EXPECT_EQ(world.findAllWithTag("Button").size(), 2u);

  // Play itself stays switched on; it drops out of the lookups because its parent is inactive.
  panel.setActive(false);
  EXPECT_EQ(world.find("Play"), nullptr);
  EXPECT_EQ(world.find("UICanvas/Panel/Play"), nullptr);
  EXPECT_EQ(world.findWithTag("Button"), &other);
  other.setTag("Untagged");  // tags change at run time
  EXPECT_EQ(world.findWithTag("Button"), nullptr);
}

TEST(Lookups, ComponentsOnTheObjectAndInItsParents) {
  World world;
  Object& root = world.create("root");
  auto& p = root.add<Probe>();
  // The object in between has no Probe, so the search upwards must climb two levels to reach the
  // root's.
  Object& leaf = world.create("leaf", &world.create("mid", &root));
  EXPECT_EQ(leaf.get<Probe>(), nullptr);
  EXPECT_EQ(leaf.getInParent<Probe>(), &p);
  // The search downwards includes the object it starts from: the Probe is on root itself.
  EXPECT_EQ(root.getInChildren<Probe>(), &p);
  EXPECT_EQ(world.findComponent<Probe>(), &p);
}

TEST(Templates, CopiesArePlacedAtTheirPoseUnderTheirParent) {
  World world;
  world.registerTemplate("Marker", [](Object& root) {
    root.setTag("Marker");
    root.addChild("Flag").transform().setLocalPosition({0, 2, 0});
  });
  Object& holder = world.create("holder");
  holder.transform().setPosition({10, 0, 0});
  // The position is in world space, and glm's quaternion takes w first, so this is no rotation.
  // Under a holder at x = 10, a copy placed at x = 12 gets local x = 2, and its flag, 2 above it,
  // stands at (12, 2, 5).
  Object* a = world.instantiate("Marker", {12, 0, 5}, glm::quat(1, 0, 0, 0), &holder);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->parent(), &holder);
  EXPECT_EQ(a->tag(), "Marker");
  glm::vec3 flag = a->findChild("Flag")->transform().position();
  EXPECT_NEAR(flag.x, 12, 1e-5);
  EXPECT_NEAR(flag.y, 2, 1e-5);
  EXPECT_NEAR(flag.z, 5, 1e-5);
  EXPECT_NEAR(a->transform().localPosition().x, 2, 1e-5);
  base::Log::setStderrEnabled(false);
  EXPECT_EQ(world.instantiate("Missing"), nullptr);
  base::Log::setStderrEnabled(true);
}

TEST(Transforms, WorldPoseFollowsParentsAndLookAtAimsForward) {
  World world;
  Object& parent = world.create("parent");
  parent.transform().setPosition({1, 0, 0});
  parent.transform().setEulerAngles({0, 90, 0});
  Object& child = world.create("child", &parent);
  // The quarter turn about y takes the child's (0, 0, 1) to (1, 0, 0); added to the parent's (1,
  // 0, 0), that gives (2, 0, 0).
  child.transform().setLocalPosition({0, 0, 1});  // parent's forward is world +x
  glm::vec3 p = child.transform().position();
  EXPECT_NEAR(p.x, 2, 1e-5);
  EXPECT_NEAR(p.z, 0, 1e-5);

  child.setParent(nullptr);  // keeps its world pose
  EXPECT_NEAR(child.transform().localPosition().x, 2, 1e-5);

  Object& eye = world.create("eye");
  // The eye is at the origin, so its forward direction is simply the target's direction at length
  // one.
  eye.transform().lookAt({0, 0, -10});
  glm::vec3 f = eye.transform().forward();
  EXPECT_NEAR(f.z, -1, 1e-5);
  eye.transform().lookAt({5, 0, 0});
  EXPECT_NEAR(eye.transform().forward().x, 1, 1e-5);
}

// World matrices are kept between reads: every change above an object must reach it.
TEST(Transforms, AKeptWorldPoseFollowsEveryChangeAboveIt) {
  World world;
  Object& top = world.create("top");
  Object& middle = world.create("middle", &top);
  Object& leaf = world.create("leaf", &middle);
  leaf.transform().setLocalPosition({0, 0, 1});
  Object& other = world.create("other");
  other.transform().setPosition({0, 5, 0});

  // The steps build on each other, so their order matters: each expected position includes all the
  // changes before it.
  struct Step {
    const char* what;
    std::function<void()> change;
    glm::vec3 expected;
  } steps[] = {
      {"at rest", [] {}, {0, 0, 1}},
      {"the top moves",
       [&] {
         top.transform().setLocalPosition({3, 0, 0});
       },
       {3, 0, 1}},
      {"the middle turns",
       [&] {
         // The leaf's offset (0, 0, 1) turns to (1, 0, 0), which gives x = 3 + 1 = 4. Doubling the
         // top's scale in the next step doubles that offset, so x = 3 + 2 = 5.
         middle.transform().setLocalEulerAngles({0, 90, 0});
       },
       {4, 0, 0}},
      {"the top grows", [&] { top.transform().setLocalScale(glm::vec3(2)); }, {5, 0, 0}},
      {"the middle moves in the world",
       [&] {
         // The leaf keeps its scaled offset of 2 along x, hence (2, 1, 0). Under the top at x = 3
         // with scale 2, the middle's local position becomes (-1.5, 0.5, 0). The next step keeps
         // that local position under a parent at (0, 5, 0) without scale, so the leaf lands at
         // (-1.5 + 1, 5 + 0.5, 0).
         middle.transform().setPosition({0, 1, 0});
       },
       {2, 1, 0}},
      {"the middle changes parent", [&] { middle.setParent(&other, false); }, {-0.5f, 5.5f, 0}},
      {"the leaf leaves", [&] { leaf.setParent(nullptr, false); }, {0, 0, 1}},
  };
  for (const Step& s : steps) {
    (void)leaf.transform().position();  // read, so that the next change meets a kept pose
    s.change();
    glm::vec3 p = leaf.transform().position();
    EXPECT_NEAR(glm::distance(p, s.expected), 0.0f, 1e-4f)
        << s.what << ": " << p.x << " " << p.y << " " << p.z;
    // The leaf's own position must map back to its local origin, which shows that the inverse
    // follows the change as well.
    glm::vec3 back = leaf.transform().inverseTransformPoint(p);
    EXPECT_NEAR(glm::length(back), 0.0f, 1e-4f) << s.what;
  }
}

TEST(Handles, ReuseOfASlotDoesNotReviveAnOldHandle) {
  World world;
  engine::Handle<Object> old = &world.create("a");
  // The handle is emptied when the frame ends, so a frame must pass before the next object is
  // made.
  world.destroy(*old.get());
  runFrames(world, 1);
  Object& fresh = world.create("b");  // likely takes the freed slot
  EXPECT_FALSE(old);
  EXPECT_EQ(engine::Handle<Object>(&fresh).get(), &fresh);
}
