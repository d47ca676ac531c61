/*
 * Sets the button and its reward mark from the stored keys whenever the component is enabled, and
 * passes a tap on to the free-ball panel.
 */
#include "game/menus/free_balls/insta_menu_button.hpp"

#include "engine/core/world.hpp"
#include "game/menus/free_balls/free_ball_panel.hpp"
#include "game/state/prefs.hpp"

namespace vandrel::game {

void InstaMenuBtnHandler::onEnable() {
  Prefs prefs(world());
  const bool shown = prefs.get(keys::BestLevel) >= kFromLevel || prefs.get(keys::InstaPanel) != 0;
  if (engine::Object* b = Btn.get()) b->setActive(shown);
  if (engine::Object* r = Reward.get()) r->setActive(shown && prefs.get(keys::InstaClaim) == 0);
}

void InstaMenuBtnHandler::GoToInstaBtn() {
  if (FreeBallPanel* p = freeBalls.get()) p->OpenInstagram();
  // The mark goes at once; the next onEnable decides it again from InstaClaim.
  if (engine::Object* r = Reward.get()) r->setActive(false);
}

}  // namespace vandrel::game
