#include "scenes/menus/quit/quit_builder.hpp"

#include "game/menus/menu_pages.hpp"
#include "game/menus/quit/quit_panel.hpp"
#include "scenes/ui_kit.hpp"

namespace vandrel::scenes {

using engine::Object;
namespace colours = ui_kit::colours;

void buildQuitPanel(Object& menuPanel, game::MainMenuHandler& menu) {
  Object& layer = ui_kit::card(menuPanel, "ExitPanel", "خروج از بازی", {600.0f, 480.0f});
  Object& box = *layer.child(0);
  auto& exit = layer.add<game::UIExitPanel>();
  ui_kit::label(box, "ExitQuestion", "می‌خواهی از بازی بیرون بروی؟", 38.0f,
                {0.5f, 0.5f}, {540.0f, 90.0f}, {0.0f, 20.0f});
  ui_kit::button(box, "ExitYesBtn", "بله", {0.5f, 0.0f}, {220.0f, 96.0f}, {130.0f, 85.0f}, colours::kRed,
                 colours::kText)
      .onClick.add(exit, [&exit] { exit.ExitYesBtn(); });
  ui_kit::button(box, "ExitNoBtn", "نه، می‌مانم", {0.5f, 0.0f}, {220.0f, 96.0f}, {-130.0f, 85.0f})
      .onClick.add(exit, [&exit] { exit.ExitNoBtn(); });
  exit.MainMenuDefaultPanel = menu.panel<game::MenuPages>()->home;
  menu.panel<game::MenuPages>()->addPage(exit);
  game::registerPanel(menu.object(), "quit", exit);
}

}  // namespace vandrel::scenes
