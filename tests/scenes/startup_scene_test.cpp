// The start-up scene in-process: the persistent "gamemanager" object and screen fitting.

#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/state/gamemanager.hpp"
#include "scenes/build_list.hpp"

using namespace vandrel;

namespace {

// Drives the start-up scene by hand in fixed steps of 1/60 s, so 4 seconds are 240 ticks, and
// checks what it leaves behind: a single holder object after a second visit, and a canvas and
// resolution request that follow the screen set before loading.
void runSeconds(engine::World& world, double seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60); ++i) world.tick(1.0 / 60);
}

}  // namespace

TEST(StartupScene, TheGamemanagerObjectIsMadeOnceAndOutlivesSceneLoads) {
  engine::World world;
  scenes::registerBuildList(world.scenes());
  world.loadSceneNow(0);
  runSeconds(world, 4);
  ASSERT_EQ(world.activeSceneName(), "1");
  engine::Object* holder = world.find("gamemanager");
  ASSERT_NE(holder, nullptr);
  ASSERT_NE(holder->get<game::gamemanager>(), nullptr);
  EXPECT_EQ(holder->child(0)->name(), "NetHandler");

  world.loadScene(0);  // leaving a mode comes back here
  runSeconds(world, 4);
  EXPECT_EQ(world.activeSceneName(), "1");
  int count = 0;
  // Counts all the roots, since find returns one object and would not reveal a duplicate from the
  // second load.
  for (auto& root : world.roots()) count += root->name() == "gamemanager";
  EXPECT_EQ(count, 1);
}

TEST(StartupScene, TheCanvasFitsTheSafeAreaAndAsksForAPortraitResolution) {
  engine::World world;
  scenes::registerBuildList(world.scenes());
  world.input().setScreenSize({1080.0f, 2400.0f});
  world.screen().safeArea = glm::vec4(0.0f, 96.0f, 1080.0f, 2220.0f);  // a notch and a bar
  world.loadSceneNow(0);
  world.tick(1.0 / 60);
  auto* rect = world.find("StartupCanvas")->get<engine::ui::RectTransform>();
  EXPECT_NEAR(rect->anchorMin.y, 96.0f / 2400.0f, 1e-6);
  // The safe area is x, y, width, height, so its far edge is 96 + 2220 = 2316 of 2400, or 0.965.
  EXPECT_NEAR(rect->anchorMax.y, (96.0f + 2220.0f) / 2400.0f, 1e-6);
  EXPECT_EQ(world.screen().requestedResolution, glm::ivec2(720, 1600));
  EXPECT_TRUE(world.screen().requestedFullScreen);
}
