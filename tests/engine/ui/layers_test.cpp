// The canvas's layers: open layers draw over their siblings in the order they opened, taps go to
// the top one, and one Back press reaches only the topmost layer that listens to it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image.hpp"
#include "engine/ui/layers.hpp"
#include "ui_fixture.hpp"

using namespace vandrel;
using engine::ui::Layer;
using test::UiFixture;

namespace {

class Layers : public UiFixture {
 protected:
  Layers() : layers(canvasObject->add<engine::ui::Layers>()) {
    layers.nothingOpen.add([this] { ++baseRule; });
  }
  // A full-screen layer with a blocking backdrop and a button; hidden until opened.
  Layer& layer(engine::Object& parent, const std::string& name, Layer::Back back = Layer::Back::Close) {
    engine::Object& o = box(parent, name, {360, 640}, {720, 1280});
    o.add<engine::ui::Image>();
    button(o, name + "Btn", {360, 640}).onClick.add([this, name] { clicked.push_back(name); });
    auto& l = o.add<Layer>();
    l.back = back;
    o.setActive(false);
    return l;
  }
  std::vector<std::string> drawnLayers() {
    std::vector<std::string> out;
    for (const auto& e : ui.drawList())
      if (e.object->get<Layer>()) out.push_back(e.object->name());
    return out;
  }
  void back() {
    world.input().queueBack(true);
    world.tick(1.0 / 60.0);
    world.input().queueBack(false);
    world.tick(1.0 / 60.0);
  }
  engine::ui::Layers& layers;
  int baseRule = 0;
  std::vector<std::string> clicked;
};

}  // namespace

TEST_F(Layers, OpenLayersDrawAndTakeTapsInTheOrderTheyOpenedWhateverTheirBuildOrder) {
  Layer& answer = layer(*canvasObject, "Answer");  // built first, as the gift-code answer was
  Layer& menu = layer(*canvasObject, "Menu");
  Layer& page = layer(menu.object(), "Page");
  box(*canvasObject, "Hud", {360, 640}, {720, 1280});  // built last but not a layer: stays under them
  world.tick(1.0 / 60.0);
  menu.open();
  answer.open();
  EXPECT_EQ(drawnLayers(), (std::vector<std::string>{"Menu", "Answer"}));
  tap({360, 640});
  EXPECT_EQ(clicked, std::vector<std::string>{"Answer"}) << "the last opened takes the tap";
  page.open();  // a page inside the menu draws over the menu, the menu stays under the answer
  EXPECT_EQ(drawnLayers(), (std::vector<std::string>{"Menu", "Page", "Answer"}));
  answer.close();
  tap({360, 640});
  EXPECT_EQ(clicked.back(), "Page");
}

TEST_F(Layers, OneBackPressClosesOnlyTheTopLayerAndWithNoneOpenTheCanvasRuleRuns) {
  struct Case {
    Layer::Back top;
    bool topStays, belowStays;
    int baseRuns;
  } cases[] = {
      {Layer::Back::Close, false, true, 0},  // the top closes, nothing else
      {Layer::Back::Keep, true, true, 0},    // a blocking card spends the key
      {Layer::Back::Pass, true, false, 0},   // a popup lets it reach the layer below
  };
  for (const Case& c : cases) {
    Layer& below = layer(*canvasObject, "Below");
    Layer& top = layer(*canvasObject, "Top", c.top);
    below.open();
    top.open();
    baseRule = 0;
    back();
    EXPECT_EQ(top.isOpen(), c.topStays) << static_cast<int>(c.top);
    EXPECT_EQ(below.isOpen(), c.belowStays) << static_cast<int>(c.top);
    EXPECT_EQ(baseRule, c.baseRuns) << static_cast<int>(c.top);
    world.destroy(top.object());
    world.destroy(below.object());
    world.tick(1.0 / 60.0);
  }
  back();
  EXPECT_EQ(baseRule, 1) << "no layer open: the canvas's own rule";
}

TEST_F(Layers, AShowOrHideByHandKeepsTheRuleAndTellsTheCanvas) {
  Layer& a = layer(*canvasObject, "A");
  Layer& b = layer(*canvasObject, "B");
  std::vector<std::string> heard;
  layers.opened.add([&](Layer& l) { heard.push_back("+" + l.object().name()); });
  layers.closed.add([&](Layer& l) { heard.push_back("-" + l.object().name()); });
  b.object().setActive(true);  // as a server answer shows its card
  a.object().setActive(true);
  EXPECT_EQ(drawnLayers(), (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(layers.top(), &a);
  a.object().setActive(false);
  EXPECT_EQ(layers.top(), &b);
  EXPECT_EQ(heard, (std::vector<std::string>{"+B", "+A", "-A"}));
  a.open();
  b.open();  // opening an open layer again brings it back on top
  EXPECT_EQ(drawnLayers(), (std::vector<std::string>{"A", "B"}));
  layers.opened.removeAll();  // `heard` goes before the world closes its layers
  layers.closed.removeAll();
}
