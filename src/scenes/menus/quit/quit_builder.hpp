#pragma once
// Builds the quit confirmation "ExitPanel" with its controller `game::UIExitPanel`.

#include "engine/core/object.hpp"
#include "game/menus/main_menu_handler.hpp"
#include "game/menus/quit/quit_panel.hpp"

namespace vandrel::scenes {

// Under the menu panel, after the home page.
void buildQuitPanel(engine::Object& menuPanel, game::MainMenuHandler& menu);

}  // namespace vandrel::scenes
