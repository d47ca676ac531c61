#pragma once
// Builds the stand-in cards of the menu's later features, each with its `game::SubPanelClose`.

#include "engine/core/object.hpp"
#include "game/menus/main_menu_handler.hpp"

namespace vandrel::scenes {

enum class StandIn {
  Seasons,
  Medals,
  Setting,
  ProfileComingSoon,
  TotalAvatar,
  Shop,
  SpecialBalls,
  Challenge,
};

// One card under the menu panel; the canvas's stand-in holder and panel stack must be in place.
void buildStandIn(engine::Object& menuPanel, StandIn which, game::MainMenuHandler& menu);

}  // namespace vandrel::scenes
