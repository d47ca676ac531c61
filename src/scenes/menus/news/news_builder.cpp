/*
 * Builds the news card with an empty title and body for its controller to fill, and registers it
 * under "news" once its pointers are set. The controller sits on the card's outer layer, while the
 * labels and buttons go into the inner box.
 */
#include "scenes/menus/news/news_builder.hpp"

#include "engine/ui/layers.hpp"
#include "game/menus/news/news_panel.hpp"
#include "scenes/ui_kit.hpp"

namespace vandrel::scenes {

using engine::Object;
namespace ui = engine::ui;
namespace palette = theme::palette;

void buildNewsPanel(Object& canvas, game::MainMenuHandler& menu) {
  layout::Card c = layout::card(canvas, "newspanel", "خبر تازه", {640.0f, 820.0f});
  auto& news = c.layer.add<game::NewsPanel>();
  c.layer.get<ui::Layer>()->back = ui::Layer::Back::Close;  // Back puts the news away
  // Hands out cells from the top down, so the order of the calls to `next` is the order on the
  // screen.
  layout::List body(theme::space::kContentTop);
  news.NewsTitle = &ui_kit::label(c.box, "NewsTitle", "", theme::type::kHeading, body.next(80.0f, 580.0f));
  auto& text =
      ui_kit::label(c.box, "NewsBody", "", theme::type::kNote, body.next(320.0f, 560.0f), palette::kNote);
  text.alignment = ui::TextAlignment::UpperRight;
  news.NewsBody = &text;
  layout::Row actions = layout::actions(2, theme::size::kSmallButton);
  auto& link = ui_kit::bind(ui_kit::button(c.box, "LinkBtn", "بیشتر بخوان", actions[0]), news,
                            &game::NewsPanel::openUrl);
  // Starts hidden, so the close button stands alone, still in its own cell, until the link is
  // shown.
  link.object().setActive(false);
  news.LinkBtn = &link.object();
  ui_kit::bind(ui_kit::button(c.box, "CloseNewsBtn", "بستن", actions[1], palette::kQuiet, palette::kText),
               news, &game::NewsPanel::CloseNewsPanel);
  game::registerPanel(menu.object(), "news", news);
}

}  // namespace vandrel::scenes
