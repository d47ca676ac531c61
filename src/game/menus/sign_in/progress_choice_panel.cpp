/*
 * Shows two best levels side by side and passes the player's choice to the account flows. show()
 * swaps the panel in for the layer in returnTo and hide() swaps them back; the buttons all go
 * through hide(), and Return() stops there, choosing neither.
 */
#include "game/menus/sign_in/progress_choice_panel.hpp"

#include <string>

#include "base/numbers.hpp"
#include "engine/core/world.hpp"
#include "game/net/account_flows.hpp"

namespace vandrel::game {

void ProgressChoicePanel::show(int serverBestLevel, int phoneBestLevel) {
  server_best_level.with(
      [&](engine::ui::TextLabel& l) { l.text = base::persianDigits(std::to_string(serverBestLevel)); });
  phone_best_level.with(
      [&](engine::ui::TextLabel& l) { l.text = base::persianDigits(std::to_string(phoneBestLevel)); });
  if (engine::Object* under = returnTo.get()) under->setActive(false);
  object().setActive(true);
}

void ProgressChoicePanel::hide() {
  object().setActive(false);
  if (engine::Object* under = returnTo.get()) under->setActive(true);
}

void ProgressChoicePanel::UseServer() {
  hide();
  // The panel is already closed, so without a client the press simply returns to the layer.
  if (net::NetHandler* n = net::netHandler(world())) net::useServerProgress(*n);
}

void ProgressChoicePanel::UsePhone() {
  hide();
  if (net::NetHandler* n = net::netHandler(world())) net::usePhoneProgress(*n);
}

void ProgressChoicePanel::Return() {
  hide();
}

}  // namespace vandrel::game
