/*
 * Fills the menu's home page from the stored preferences and sends typed gift codes to the server.
 * setinfo writes the player's name and picture, SetChest writes the chest number, and followStore
 * re-reads the store so that the ball count and the tournament objects track it. Handles are
 * resolved at use, and an empty one skips its widget.
 */
#include "game/menus/home/home_page.hpp"

#include <algorithm>
#include <string>

#include "base/numbers.hpp"
#include "engine/core/world.hpp"
#include "game/menus/connection/connection_panel.hpp"
#include "game/net/net_handler.hpp"
#include "game/net/server_client.hpp"
#include "game/state/prefs.hpp"

namespace vandrel::game {

namespace {
void setShown(const engine::Handle<engine::Object>& o, bool on) {
  if (engine::Object* obj = o.get()) obj->setActive(on);
}
}  // namespace

void HomePage::setinfo() {
  Prefs prefs(world());
  if (world().activeSceneName() == "Bonus") return;
  if (engine::ui::TextLabel* name = PlayerName.get()) name->text = prefs.get(keys::display_name);
  bool chosen = prefs.has(keys::ActiveAvatar);
  if (engine::ui::Image* a = Avatar.get()) a->object().setActive(chosen);
  if (engine::ui::Image* d = DefultAvatar.get()) d->object().setActive(!chosen);
}

void HomePage::hideChestWhenEmpty() {
  // This only hides. A refilled chest gets its button back through showChestAndMedals, not here.
  if (world().activeSceneName() != "Bonus" && Prefs(world()).get(keys::BallChest) == 0)
    setShown(chestBtn, false);
}

void HomePage::SetChest() {
  hideChestWhenEmpty();
  if (engine::ui::TextLabel* n = ChestBallNumber.get())
    n->text = base::persianDigits(std::to_string(Prefs(world()).get(keys::BallChest)));
}

void HomePage::followStore() {
  hideChestWhenEmpty();
  if (engine::ui::TextLabel* count = BallCount.get()) {
    // Counted as the HUD counts: the ball on the spot is not among them.
    std::string balls = base::persianDigits(std::to_string(std::max(Prefs(world()).get(keys::Balls) - 1, 0)));
    // With 5 stored balls the text is 4 in Persian digits, and it is assigned only when it
    // differs.
    if (count->text != balls) count->text = balls;
  }
  // The key holds text: anything but exactly "true" counts as closed.
  bool tournamentOpen = Prefs(world()).get(keys::tournomentIsopen) == "true";
  setShown(TournomentActive, tournamentOpen);
  setShown(TournomentDeactive, !tournamentOpen);
}

void HomePage::showChestAndMedals() {
  setShown(chestBtn, chestPanelExists);
  setShown(MedalMainPanel, true);
}

void HomePage::gift_req() {
  ConnectionPanel* c = connection.get();
  std::string code;
  if (engine::ui::TextInput* input = giftcode.get()) {
    // Read before the field is emptied, or the request would carry an empty code.
    code = input->text();
    input->setText(std::string());
  }
  if (c) c->showLoading();
  if (net::NetHandler* n = net::serverClient(world()))
    n->Gift_request(code);
  else if (c)
    c->answerWithoutServerClient();
}

}  // namespace vandrel::game
