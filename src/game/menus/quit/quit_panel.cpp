#include "game/menus/quit/quit_panel.hpp"

#include "engine/core/world.hpp"

namespace vandrel::game {

void UIExitPanel::ExitYesBtn() {
  world().requestQuit();
}

void UIExitPanel::ExitNoBtn() {
  close();  // the menu's pages show MainMenuDefaultPanel once no page is left
}

}  // namespace vandrel::game
