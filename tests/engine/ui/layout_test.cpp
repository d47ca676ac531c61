// Rectangles from anchors, pivot, size and offsets, and the canvas's scaling to the screen.

#include <gtest/gtest.h>

#include "ui_fixture.hpp"

using namespace vandrel;
using engine::ui::RectTransform;
using engine::ui::UiRect;
using test::UiFixture;

namespace {

// One placement to check: the inputs of a RectTransform and the rectangle they must give. y points
// up, so min is the lower left corner.
struct RectCase {
  const char* name;
  glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
  UiRect expected;  // in a parent from (0, 0) to (700, 1000)
};

}  // namespace

TEST(RectLayout, AnchorsPivotSizeAndPositionPlaceTheRectangle) {
  // The size is the span between the anchors plus sizeDelta, and the pivot point sits at the
  // anchors plus the position. For topLeftCorner the anchor is (0, 1000); moved by (10, -10), the
  // top left corner lands on (10, 990), and 80 x 60 reaches from there to x = 90 and y = 930. For
  // stretchedInset the width is 700 - 20 = 680, centred between 10 and 690.
  const RectCase cases[] = {
      {"centredFixedSize",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {100, 50},
       {0, 0},
       {{300, 475}, {400, 525}}},
      {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{0, 0}, {700, 1000}}},
      {"stretchedInset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {{10, 20}, {690, 980}}},
      {"topLeftCorner", {0, 1}, {0, 1}, {0, 1}, {80, 60}, {10, -10}, {{10, 930}, {90, 990}}},
      {"bottomBar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 120}, {0, 0}, {{0, 0}, {700, 120}}},
      {"safeArea", {0.05f, 0.1f}, {0.95f, 0.9f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{35, 100}, {665, 900}}},
  };
  UiRect parent{{0, 0}, {700, 1000}};
  for (const RectCase& c : cases) {
    RectTransform r;
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.pivot = c.pivot;
    r.sizeDelta = c.sizeDelta;
    r.anchoredPosition = c.position;
    UiRect got = r.rectIn(parent);
    EXPECT_EQ(got.min, c.expected.min) << c.name;
    EXPECT_EQ(got.max, c.expected.max) << c.name;
  }
}

TEST(RectLayout, OffsetsMoveOneCornerAndKeepTheOther) {
  RectTransform r;
  r.stretch();
  r.setOffsetMin({10, 20});
  // Setting the second corner must leave the first where it was, which the check of offsetMin
  // confirms. Offsets count from the anchors, so negative values pull the upper right corner
  // inwards: 700 - 30 = 670 and 1000 - 40 = 960.
  r.setOffsetMax({-30, -40});
  EXPECT_EQ(r.offsetMin(), glm::vec2(10, 20));
  EXPECT_EQ(r.offsetMax(), glm::vec2(-30, -40));
  UiRect got = r.rectIn({{0, 0}, {700, 1000}});
  EXPECT_EQ(got.min, glm::vec2(10, 20));
  EXPECT_EQ(got.max, glm::vec2(670, 960));
}

TEST(CanvasScaling, TheReferenceCanvasScalesToTheScreen) {
  // By default the width alone sets the scale, against a reference of 720 x 1280: 1080 / 720 =
  // 1.5, whatever the height.
  engine::ui::CanvasScaling byWidth;
  EXPECT_FLOAT_EQ(byWidth.scaleFactor({720, 1280}), 1.0f);
  EXPECT_FLOAT_EQ(byWidth.scaleFactor({1080, 2400}), 1.5f);
  // A taller phone keeps the width and gains height in canvas units.
  UiRect tall = byWidth.rect({1080, 2400});
  // 2400 / 1.5 = 1600 units of height.
  EXPECT_EQ(tall.max, glm::vec2(720, 1600));
  // The second value of 1 matches the height instead: 2560 / 1280 = 2, where the width would have
  // given 1.5.
  engine::ui::CanvasScaling byHeight{{720, 1280}, 1.0f};
  EXPECT_FLOAT_EQ(byHeight.scaleFactor({1080, 2560}), 2.0f);
  // y up in canvas units, y down on the screen.
  EXPECT_EQ(byWidth.toScreen(glm::vec2(100, 200), {1080, 1920}), glm::vec2(150, 1620));
  // The way back: 150 / 1.5 = 100, and (1920 - 1620) / 1.5 = 200.
  EXPECT_EQ(byWidth.fromScreen(glm::vec2(150, 1620), {1080, 1920}), glm::vec2(100, 200));
}

using ScreenLayout = UiFixture;

TEST_F(ScreenLayout, WidgetsFollowTheScreenSize) {
  // Gives a scale of 1.5, so pixels and canvas units differ in the checks below.
  world.input().setScreenSize({1080, 1920});
  engine::Object& corner = box(*canvasObject, "MenuBtn", {0, 0}, {100, 100});
  auto& r = *corner.get<RectTransform>();
  r.place({1, 1}, {100, 100}, {-20, -20});  // top-right corner, 20 units in
  UiRect onScreen = r.screenRect();
  // 100 units become 150 pixels and the gap of 20 becomes 30. The y axis is flipped here, so the
  // top edge is the small value, 30.
  EXPECT_EQ(onScreen.min, glm::vec2(1080 - 180, 30));
  EXPECT_EQ(onScreen.max, glm::vec2(1080 - 30, 180));
  int clicks = 0;
  corner.add<engine::ui::Button>().onClick.add([&] { ++clicks; });
  // Pressing and releasing at the centre of the computed rectangle also shows that input finds the
  // button where screenRect() says it is.
  pointer(engine::PointerEvent::Phase::Down, onScreen.center());
  pointer(engine::PointerEvent::Phase::Up, onScreen.center());
  world.tick(1.0 / 60.0);
  EXPECT_EQ(clicks, 1);
}
