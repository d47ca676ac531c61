#pragma once
// Builds the free-ball panel "FreeBallPanel": the social-page and channel rewards, the voice-mode
// and wheel offers with their clocks, the account-link gift, and the chance wheel's place.

#include "engine/core/object.hpp"
#include "game/menus/main_menu_handler.hpp"
#include "game/menus/profile/social_panels.hpp"

namespace vandrel::scenes {

void buildFreeBallPanel(engine::Object& menuPanel, game::MainMenuHandler& menu, game::SocialPanels& social);

}  // namespace vandrel::scenes
