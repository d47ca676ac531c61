// Which widget a tap reaches: draw order, hidden and covered widgets, the scene behind the UI.

#include <gtest/gtest.h>

#include "engine/ui/text_label.hpp"
#include "ui_fixture.hpp"

using namespace vandrel;
using engine::ui::Button;
using test::UiFixture;

using Routing = UiFixture;

TEST_F(Routing, ATapOnOverlappingButtonsClicksOnlyTheTopOne) {
  Button& below = button(*canvasObject, "Below", {360, 640});
  Button& above = button(*canvasObject, "Above", {380, 650});  // later sibling: drawn on top
  int belowClicks = 0, aboveClicks = 0;
  below.onClick.add([&] { ++belowClicks; });
  above.onClick.add([&] { ++aboveClicks; });

  tap({370, 645});  // where both are
  EXPECT_EQ(aboveClicks, 1);
  EXPECT_EQ(belowClicks, 0);
  EXPECT_FALSE(world.input().scenePointerDown());

  tap({275, 600});  // only the lower one is here
  EXPECT_EQ(belowClicks, 1);
  EXPECT_EQ(aboveClicks, 1);
}

TEST_F(Routing, ChildrenAndHigherCanvasesDrawOnTop) {
  Button& parentButton = button(*canvasObject, "Parent", {360, 640}, {400, 400});
  Button& childButton = button(parentButton.object(), "Child", {200, 200}, {100, 100});
  engine::Object& overlay = world.create("Overlay");
  auto& overlayCanvas = overlay.add<engine::ui::Canvas>();
  Button& overlayButton = button(overlay, "OverlayButton", {600, 1100});
  int parentClicks = 0, childClicks = 0, overlayClicks = 0;
  parentButton.onClick.add([&] { ++parentClicks; });
  childButton.onClick.add([&] { ++childClicks; });
  overlayButton.onClick.add([&] { ++overlayClicks; });

  tap({360, 640});
  EXPECT_EQ(childClicks, 1);
  EXPECT_EQ(parentClicks, 0);

  // A canvas made later draws on top at equal sort order; a lower sort order puts it below.
  button(*canvasObject, "Under", {600, 1100}).onClick.add([&] { ADD_FAILURE() << "covered button clicked"; });
  tap({600, 1100});
  EXPECT_EQ(overlayClicks, 1);
  overlayCanvas.sortOrder = -1;
  canvas->sortOrder = 0;
  EXPECT_EQ(ui.hitTest(screen({600, 1100})).hit->name(), "Under");
}

TEST_F(Routing, AHiddenParentMakesItsChildButtonUnpressable) {
  engine::Object& panel = box(*canvasObject, "Panel", {360, 640}, {720, 1280});
  Button& b = button(panel, "Ok", {360, 640});
  int clicks = 0;
  b.onClick.add([&] { ++clicks; });

  panel.setActive(false);
  tap({360, 640});
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(world.input().scenePointerDown());  // nothing of the UI was there
  auto refused = ui.pressTarget("Ok");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "Ok is hidden (Panel is hidden)");

  panel.setActive(true);
  tap({360, 640});
  EXPECT_EQ(clicks, 1);
  ASSERT_TRUE(ui.pressTarget("Ok").ok());
}

TEST_F(Routing, CoveredAndNonInteractableButtonsTakeTheTapButDoNotClick) {
  Button& b = button(*canvasObject, "Play", {360, 640});
  int clicks = 0;
  b.onClick.add([&] { ++clicks; });

  b.interactable = false;
  tap({360, 640});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(world.input().scenePointerDown());  // still in the way
  EXPECT_EQ(ui.pressTarget("Play").error(), "Play is not interactable");
  b.interactable = true;

  // A panel's background drawn over the button covers it; a label does not.
  auto& background = box(*canvasObject, "Cover", {360, 640}, {720, 300}).add<engine::ui::Image>();
  box(*canvasObject, "Caption", {360, 640}, {720, 300}).add<engine::ui::TextLabel>().text = "hi";
  EXPECT_EQ(ui.pressTarget("Play").error(), "Play is covered by Cover");
  tap({360, 640});
  EXPECT_EQ(clicks, 0);
  background.raycastTarget = false;
  tap({360, 640});
  EXPECT_EQ(clicks, 1);

  EXPECT_EQ(ui.pressTarget("Nobody").error(), "no button named Nobody");
}

TEST_F(Routing, ATapOnNoWidgetReachesTheScene) {
  button(*canvasObject, "Corner", {100, 100});
  tap({500, 900});
  EXPECT_TRUE(world.input().scenePointerDown());
  ASSERT_TRUE(world.input().scenePointerDownPosition());
  EXPECT_EQ(*world.input().scenePointerDownPosition(), screen({500, 900}));
}

TEST_F(Routing, AClickNeedsTheReleaseOnTheSameButton) {
  Button& a = button(*canvasObject, "A", {200, 640});
  Button& b = button(*canvasObject, "B", {520, 640});
  int clicks = 0;
  a.onClick.add([&] { ++clicks; });
  b.onClick.add([&] { ++clicks; });
  pointer(engine::PointerEvent::Phase::Down, screen({200, 640}));
  pointer(engine::PointerEvent::Phase::Move, screen({520, 640}));
  pointer(engine::PointerEvent::Phase::Up, screen({520, 640}));
  world.tick(1.0 / 60.0);
  EXPECT_EQ(clicks, 0);
  // The whole gesture belonged to the UI, so the scene saw no tap.
  for (const auto& e : world.input().pointerEvents()) EXPECT_TRUE(e.consumedByUi);
}

TEST_F(Routing, AButtonHiddenByItsOwnClickIsNotClickedAgain) {
  Button& b = button(*canvasObject, "Once", {360, 640});
  int clicks = 0;
  b.onClick.add([&] {
    ++clicks;
    b.object().setActive(false);
  });
  tap({360, 640});
  tap({360, 640});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(world.input().scenePointerDown());
}

TEST_F(Routing, TheTapPointIsTheTapAreaOnceOneIsSet) {
  EXPECT_EQ(ui.tapPoint(), glm::vec2(360, 640));
  engine::Object& area = box(*canvasObject, "ShootTouch", {360, 300}, {720, 600});
  ui.setTapArea(area.get<engine::ui::RectTransform>());
  EXPECT_EQ(ui.tapPoint(), screen({360, 300}));
  world.destroy(area);
  world.tick(1.0 / 60.0);
  EXPECT_EQ(ui.tapPoint(), glm::vec2(360, 640));
}

TEST_F(Routing, VisibleNamesAndTextsFollowDrawOrder) {
  engine::Object& panel = box(*canvasObject, "Panel", {360, 640}, {720, 1280});
  box(panel, "Title", {360, 1200}, {600, 80}).add<engine::ui::TextLabel>().text = "سلام";
  engine::Object& hidden = box(panel, "Hidden", {360, 600}, {600, 80});
  hidden.add<engine::ui::TextLabel>().text = "secret";
  hidden.setActive(false);
  box(*canvasObject, "Counter", {60, 1240}, {100, 60}).add<engine::ui::TextLabel>().text = "9";
  engine::Object& off = world.create("OffCanvas");
  off.add<engine::ui::TextLabel>().text = "not on a canvas";

  EXPECT_EQ(ui.visibleNames(), (std::vector<std::string>{"Canvas", "Panel", "Title", "Counter"}));
  using Pair = std::pair<std::string, std::string>;
  EXPECT_EQ(ui.visibleTexts(), (std::vector<Pair>{{"Title", "سلام"}, {"Counter", "9"}}));
}

// The draw list keeps its shape between changes; every change that alters what is drawn shows at
// the next look, and a moved rectangle shows without any change being announced.
TEST_F(Routing, TheDrawListFollowsEveryChangeOfTheUi) {
  using Names = std::vector<std::string>;
  engine::Object& panel = box(*canvasObject, "Panel", {360, 640}, {720, 1280});
  engine::Object& ok = box(panel, "Ok", {360, 640}, {200, 100});
  EXPECT_EQ(ui.visibleNames(), (Names{"Canvas", "Panel", "Ok"}));

  ok.get<engine::ui::RectTransform>()->anchoredPosition = {460, 640};  // a field, as animations set it
  EXPECT_EQ(ui.drawList().back().screenRect.center(), screen({460, 640}));

  panel.setActive(false);
  EXPECT_EQ(ui.visibleNames(), (Names{"Canvas"}));
  panel.setActive(true);
  box(ok, "Label", {0, 0}, {10, 10});
  EXPECT_EQ(ui.visibleNames(), (Names{"Canvas", "Panel", "Ok", "Label"}));

  // A second canvas, built detached and adopted, with a higher sort order; then moved below the first.
  auto overlay = world.createDetached("Overlay");
  overlay->add<engine::ui::Canvas>().sortOrder = 1;
  engine::Object& top = world.adopt(std::move(overlay));
  EXPECT_EQ(ui.visibleNames(), (Names{"Canvas", "Panel", "Ok", "Label", "Overlay"}));
  top.setParent(&panel);  // no longer a root canvas: laid out as a plain child
  EXPECT_EQ(ui.visibleNames(), (Names{"Canvas", "Panel", "Ok", "Label", "Overlay"}));
  ok.setParent(nullptr);  // off every canvas
  EXPECT_EQ(ui.visibleNames(), (Names{"Canvas", "Panel", "Overlay"}));

  world.destroy(panel);
  world.tick(1.0 / 60.0);
  EXPECT_EQ(ui.visibleNames(), (Names{"Canvas"}));
  canvas->setEnabled(false);
  EXPECT_TRUE(ui.visibleNames().empty());
}

TEST(RoutingSetup, ACanvasAloneBringsTheUiSystemThatRoutesTaps) {
  engine::World world;
  engine::Object& root = world.create("UICanvas");
  root.add<engine::ui::Canvas>();
  engine::Object& o = root.addChild("MenuBtn");
  o.add<engine::ui::RectTransform>().stretch();
  int clicks = 0;
  o.add<Button>().onClick.add([&] { ++clicks; });
  world.input().queuePointer({0, engine::PointerEvent::Phase::Down, {10, 10}});
  world.input().queuePointer({0, engine::PointerEvent::Phase::Up, {10, 10}});
  world.tick(1.0 / 60.0);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(world.input().scenePointerDown());
}
