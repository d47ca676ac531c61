#include "scenes/menus/news/news_builder.hpp"

#include "engine/ui/layers.hpp"
#include "game/menus/news/news_panel.hpp"
#include "scenes/ui_kit.hpp"

namespace vandrel::scenes {

using engine::Object;
namespace ui = engine::ui;
namespace colours = ui_kit::colours;

void buildNewsPanel(Object& canvas, game::MainMenuHandler& menu) {
  Object& layer = ui_kit::card(canvas, "newspanel", "خبر تازه", {640.0f, 820.0f});
  Object& box = *layer.child(0);
  auto& news = layer.add<game::NewsPanel>();
  layer.get<engine::ui::Layer>()->back = engine::ui::Layer::Back::Close;  // Back puts the news away
  news.NewsTitle =
      &ui_kit::label(box, "NewsTitle", "", 44.0f, {0.5f, 1.0f}, {580.0f, 80.0f}, {0.0f, -170.0f});
  auto& body = ui_kit::label(box, "NewsBody", "", 34.0f, {0.5f, 0.5f}, {560.0f, 320.0f}, {0.0f, 0.0f},
                             {0.85f, 0.88f, 0.93f, 1.0f});
  body.alignment = ui::TextAlignment::UpperRight;
  news.NewsBody = &body;
  auto& link = ui_kit::bind(
      ui_kit::button(box, "LinkBtn", "بیشتر بخوان", {0.5f, 0.0f}, {260.0f, 92.0f}, {140.0f, 85.0f}), news,
      &game::NewsPanel::openUrl);
  link.object().setActive(false);
  news.LinkBtn = &link.object();
  ui_kit::bind(ui_kit::button(box, "CloseNewsBtn", "بستن", {0.5f, 0.0f}, {220.0f, 92.0f}, {-150.0f, 85.0f},
                              colours::kButtonQuiet, colours::kText),
               news, &game::NewsPanel::CloseNewsPanel);
  game::registerPanel(menu.object(), "news", news);
}

}  // namespace vandrel::scenes
