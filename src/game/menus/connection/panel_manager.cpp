#include "game/menus/connection/panel_manager.hpp"

#include <string>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

namespace vandrel::game {

void panel_manager::show(std::string_view message, bool keepOnBack) {
  engine::ui::TextLabel* label = error.get();
  if (!label) return;  // a card without its text shows nothing and keeps its Back rule
  label->text = std::string(message);
  closeActive = keepOnBack;
}

void panel_manager::onBack() {
  if (!closeActive) close();
}

}  // namespace vandrel::game
