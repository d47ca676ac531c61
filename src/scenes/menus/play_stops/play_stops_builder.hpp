#pragma once
// Builds the panels that stop play (out of balls, the skip offer, the season chest) and fills
// their controller `game::PlayStops`.

#include "engine/core/object.hpp"
#include "game/menus/main_menu_handler.hpp"
#include "game/menus/play_stops/play_stops.hpp"

namespace vandrel::scenes {

void buildPlayStops(engine::Object& canvas, game::MainMenuHandler& menu);

}  // namespace vandrel::scenes
