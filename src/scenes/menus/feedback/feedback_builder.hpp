#pragma once
// The shared feedback pieces over the whole main canvas: the confirmation card and the reward popup.

#include "engine/core/object.hpp"
#include "game/menus/main_menu_handler.hpp"

namespace vandrel::scenes {

void buildFeedback(engine::Object& canvas, game::MainMenuHandler& menu);

}  // namespace vandrel::scenes
