#pragma once
// Builds the main menu's home page "MainMenuDefault" with its controller `game::HomePage`.

#include "engine/core/object.hpp"
#include "game/menus/home/home_page.hpp"
#include "game/menus/main_menu_handler.hpp"

namespace vandrel::scenes {

// Under the menu panel; the canvas's panel stack, HUD and connection card must be in place.
void buildHomePage(engine::Object& menuPanel, game::MainMenuHandler& menu);

}  // namespace vandrel::scenes
