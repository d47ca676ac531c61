#pragma once
// Builds the loading panel "VideoLoadingPanel" and the connection card "NoInternetPanel" (with its
// message card `game::panel_manager`), and fills their controller `game::ConnectionPanel`.

#include "engine/core/object.hpp"
#include "game/menus/connection/connection_panel.hpp"
#include "game/menus/connection/panel_manager.hpp"

namespace vandrel::scenes {

void buildConnectionPanels(engine::Object& canvas, game::ConnectionPanel& connection);

}  // namespace vandrel::scenes
