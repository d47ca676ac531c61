/*
 * Registers its own rectangle as the UI's tap area when enabled, and passes presses on to the menu
 * found on "UICanvas".
 */
#include "game/menus/record_menu/rec_kick_area.hpp"

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/menus/record_menu/rec_main_menu_handler.hpp"

namespace vandrel::game {

void RecKickArea::onEnable() {
  world().subsystem<engine::ui::UiSystem>().setTapArea(object().get<engine::ui::RectTransform>());
}

void RecKickArea::pointerDown(glm::vec2 /*position*/) {
  if (!interactable) return;
  engine::Object* canvas = world().find("UICanvas");
  if (auto* menu = canvas ? canvas->get<RecMainMenuHandler>() : nullptr) {
    // Counted after the menu is found, so a press without one is no click.
    countClick();
    menu->ShootTapBtn();
  }
}

}  // namespace vandrel::game
