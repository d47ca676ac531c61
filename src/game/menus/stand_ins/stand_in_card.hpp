#pragma once
// The close control of a card that stands in for a feature still to come (a title, a note and a
// way back); the Back key closes it too. A feature that arrives takes its card's place with a
// folder of its own and keeps the canvas's opener name.

#include "engine/core/handle.hpp"
#include "game/menus/menu_pages.hpp"

namespace vandrel::game {

class SubPanelClose : public Panel {
 public:
  engine::Handle<MenuPages> stack;
  // Back to the menu's home page, with a tap.
  void Close() {
    if (MenuPages* s = stack.get())
      s->close(object());
    else
      close();
  }
  void onBack() override { Close(); }
};

}  // namespace vandrel::game
