// Pointer events reach the UI router first; the scene sees only what the UI left.

#include <gtest/gtest.h>

#include "engine/core/world.hpp"

using namespace vandrel::engine;

namespace {

// Takes every pointer event in the top half of the screen.
struct TopHalfRouter : PointerRouter {
  int seen = 0;
  bool routePointer(const PointerEvent& e) override {
    ++seen;
    return e.position.y < 640.0f;
  }
};

}  // namespace

TEST(Input, UiTakesEventsFirstAndTheSceneSeesTheRest) {
  World world;
  TopHalfRouter router;
  world.setPointerRouter(&router);
  Input& in = world.input();

  in.queuePointer({0, PointerEvent::Phase::Down, {100, 100}});
  world.tick(1.0 / 60);
  EXPECT_FALSE(in.scenePointerDown());
  EXPECT_EQ(in.touchCount(), 1u);  // raw touches are tracked whoever took the event
  in.queuePointer({0, PointerEvent::Phase::Up, {100, 100}});
  world.tick(1.0 / 60);
  EXPECT_TRUE(in.pointerReleased());
  EXPECT_EQ(in.touchCount(), 0u);

  in.queuePointer({1, PointerEvent::Phase::Down, {300, 1000}});
  in.queuePointer({2, PointerEvent::Phase::Down, {400, 1100}});
  world.tick(1.0 / 60);
  ASSERT_TRUE(in.scenePointerDown());
  EXPECT_EQ(in.scenePointerDownPosition()->x, 300.0f);
  EXPECT_EQ(in.touchCount(), 2u);
  EXPECT_EQ(router.seen, 4);
  world.tick(1.0 / 60);
  EXPECT_FALSE(in.scenePointerDown());  // events last one frame
  world.setPointerRouter(nullptr);
}

TEST(Input, BackKeyWentDownOnceAndStaysHeld) {
  World world;
  Input& in = world.input();
  in.queueBack(true);
  world.tick(1.0 / 60);
  EXPECT_TRUE(in.backPressed());
  EXPECT_TRUE(in.backHeld());
  world.tick(1.0 / 60);
  EXPECT_FALSE(in.backPressed());
  EXPECT_TRUE(in.backHeld());
  in.queueBack(false);
  world.tick(1.0 / 60);
  EXPECT_FALSE(in.backHeld());
}
