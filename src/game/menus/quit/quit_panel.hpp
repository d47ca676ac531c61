#pragma once
// The quit confirmation "ExitPanel": yes ends the game (World::requestQuit ends the window's loop
// and the headless run), no and the Back key close it, and the menu's pages show the home page
// ("MainMenuDefault", also kept as `MainMenuDefaultPanel`) once no page is left.

#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "game/menus/menu_pages.hpp"

namespace vandrel::game {

class UIExitPanel : public Panel {
 public:
  engine::Handle<engine::Object> MainMenuDefaultPanel;
  void ExitYesBtn() { world().requestQuit(); }
  void ExitNoBtn() { close(); }
  void onBack() override { ExitNoBtn(); }
};

}  // namespace vandrel::game
