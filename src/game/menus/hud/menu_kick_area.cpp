/*
 * With a canvas, the tap is checked and counted here, then handed to ShootTapBtn instead of the
 * base kick.
 */
#include "game/menus/hud/menu_kick_area.hpp"

#include "game/menus/main_menu_handler.hpp"

namespace vandrel::game {

void MenuKickArea::pointerDown(glm::vec2 position) {
  MainMenuHandler* canvas = menu.get();
  if (!canvas) {
    KickArea::pointerDown(position);
    return;
  }
  if (!interactable) return;
  countClick();
  canvas->ShootTapBtn();
}

}  // namespace vandrel::game
