#pragma once
// Builds the cup panel "CupPanel" (controller `game::BoniadCup`) inside the menu panel: the phone
// number's registration and verification, the rules, the date text, the way into the cup scene
// and the cup board with the player's own row.

#include "engine/core/object.hpp"
#include "game/menus/main_menu_handler.hpp"
#include "game/menus/record_menu/rec_main_menu_handler.hpp"

namespace vandrel::scenes {

void buildCupPanel(engine::Object& menuPanel, game::MainMenuHandler& menu);
// The cup scene's copy on the record canvas: the way into a cup run and the cup board.
engine::Object& buildRecordCupPanel(engine::Object& canvas, game::RecMainMenuHandler& menu);

}  // namespace vandrel::scenes
