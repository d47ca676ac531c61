#pragma once
// Builds the simpler friends panel "BasicFriendsPanel" (`game::FriendsMenuHandler`): the rows by
// level, a friend's level card and the new-friend reward.

#include "engine/core/object.hpp"
#include "game/menus/friends/friends_menu_handler.hpp"
#include "game/menus/main_menu_handler.hpp"

namespace vandrel::scenes {

game::FriendsMenuHandler& buildFriendsPanel(engine::Object& menuPanel, game::MainMenuHandler& menu);

}  // namespace vandrel::scenes
