#pragma once
// Builds the news panel "newspanel" with its controller `game::NewsPanel`.

#include "engine/core/object.hpp"
#include "game/menus/main_menu_handler.hpp"
#include "game/menus/news/news_panel.hpp"

namespace vandrel::scenes {

void buildNewsPanel(engine::Object& canvas, game::MainMenuHandler& menu);

}  // namespace vandrel::scenes
