#pragma once
// Builds the profile panel "TotalProfilePanel" (its three tabs, the friend rows, the name change,
// the invite failure, the gift report and the remove confirmation) and the profile view
// "Profile", and hands them to the canvas's `game::SocialPanels`.

#include "engine/core/object.hpp"
#include "game/menus/main_menu_handler.hpp"
#include "game/menus/profile/social_panels.hpp"

namespace vandrel::scenes {

void buildProfilePanel(engine::Object& menuPanel, game::MainMenuHandler& menu, game::SocialPanels& social);
// The profile view, over the menu's layers.
void buildProfileView(engine::Object& menuPanel, game::MainMenuHandler& menu, game::SocialPanels& social);

// One friend row, 600 x 120: the template the panel's friend list copies.
engine::Template friendRowTemplate();

}  // namespace vandrel::scenes
