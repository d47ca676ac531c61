#pragma once
// Builds the HUD of the main canvas (its controller `game::Hud` is made by the canvas builder).

#include "engine/core/object.hpp"
#include "game/menus/hud/hud.hpp"
#include "game/menus/main_menu_handler.hpp"

namespace vandrel::scenes {

// The kick area "ShootTouch" (below the top bar; everything drawn later lies over it), the top
// bar with the menu button and the ball counter, the golden shoe and the special-ball controls.
void buildHud(engine::Object& canvas, game::MainMenuHandler& menu, game::Hud& hud);
// The reward and new-item popups over play.
void buildHudPopups(engine::Object& canvas, game::Hud& hud);

}  // namespace vandrel::scenes
