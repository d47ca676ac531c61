#pragma once
// The quit confirmation "ExitPanel": yes ends the game (World::requestQuit ends the window's loop
// and the headless run), no and the Back key return to the menu's home page.

#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "game/menus/menu_pages.hpp"

namespace vandrel::game {

class UIExitPanel : public Panel {
 public:
  engine::Handle<engine::Object> MainMenuDefaultPanel;
  void ExitYesBtn();
  void ExitNoBtn();
  void onBack() override { ExitNoBtn(); }
};

}  // namespace vandrel::game
