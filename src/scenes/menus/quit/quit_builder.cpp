// The quit confirmation "ExitPanel" with its controller `game::UIExitPanel`: a question card with
// its two answers. Declared with the other pages in menus/menu_page_list.hpp.

#include "game/menus/menu_pages.hpp"
#include "game/menus/quit/quit_panel.hpp"
#include "scenes/menus/menu_page_list.hpp"
#include "scenes/ui_kit.hpp"

namespace vandrel::scenes {

using engine::Object;
namespace palette = theme::palette;

void buildQuitPanel(Object& menuPanel, game::MainMenuHandler& menu) {
  layout::Card c = layout::card(menuPanel, "ExitPanel", "خروج از بازی", theme::size::kDialog);
  auto& exit = c.layer.add<game::UIExitPanel>();
  ui_kit::label(c.box, "ExitQuestion", "می‌خواهی از بازی بیرون بروی؟",
                theme::type::kBody, layout::text(c, 90.0f, theme::space::kGap));
  layout::Row answers = layout::actions(2);
  ui_kit::bind(ui_kit::button(c.box, "ExitYesBtn", "بله", answers[0], palette::kRed, palette::kText), exit,
               &game::UIExitPanel::ExitYesBtn);
  ui_kit::bind(ui_kit::button(c.box, "ExitNoBtn", "نه، می‌مانم", answers[1]), exit,
               &game::UIExitPanel::ExitNoBtn);
  exit.MainMenuDefaultPanel = menu.panel<game::MenuPages>()->home;
  menu.panel<game::MenuPages>()->addPage(exit);
  game::registerPanel(menu.object(), "quit", exit);
}

}  // namespace vandrel::scenes
