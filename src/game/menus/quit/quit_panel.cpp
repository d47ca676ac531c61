/*
 * Answers the quit question: yes requests the quit, no swaps this panel for home.
 */
#include "game/menus/quit/quit_panel.hpp"

#include "engine/core/world.hpp"

namespace vandrel::game {

void UIExitPanel::ExitYesBtn() {
  world().requestQuit();
}

void UIExitPanel::ExitNoBtn() {
  if (engine::Object* home = MainMenuDefaultPanel.get()) home->setActive(true);
  object().setActive(false);
}

}  // namespace vandrel::game
