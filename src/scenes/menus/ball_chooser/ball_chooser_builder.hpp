#pragma once
// Builds the ball-skin chooser "BallsPanel" with its controller `game::UIBallsPanel`.

#include "engine/core/object.hpp"
#include "game/menus/ball_chooser/ball_chooser.hpp"
#include "game/menus/main_menu_handler.hpp"

namespace vandrel::scenes {

// Under the menu panel, after the home page.
void buildBallChooser(engine::Object& menuPanel, game::MainMenuHandler& menu);

}  // namespace vandrel::scenes
