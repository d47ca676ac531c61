#pragma once
// Builds the tutorial "TutorialBack" with its controller `game::TutorialPages`.

#include "engine/core/object.hpp"
#include "game/menus/main_menu_handler.hpp"
#include "game/menus/tutorial/tutorial_pages.hpp"

namespace vandrel::scenes {

void buildTutorial(engine::Object& canvas, game::MainMenuHandler& menu);

}  // namespace vandrel::scenes
