/*
 * Fills the gift-code card with its numbers in Persian digits and hides a champion notice while
 * Back is held.
 */
#include "game/menus/notices/notices.hpp"

#include "base/numbers.hpp"
#include "engine/core/world.hpp"
#include "game/state/gamemanager.hpp"

namespace vandrel::game {

void giftPanel::onStart() {
  if (engine::Object* holder = world().find("gamemanager")) gm = holder->get<gamemanager>();
}

void giftPanel::set_info(const std::string& ball, const std::string& tricks) {
  // Each label is checked separately, so a missing one does not keep the other from being filled.
  if (engine::ui::TextLabel* b = ballNumber.get()) b->text = base::persianDigits(ball);
  if (engine::ui::TextLabel* t = tricksNumber.get()) t->text = base::persianDigits(tricks);
}

void championpanelclose::onLateUpdate() {
  if (world().input().backHeld()) object().setActive(false);
}

}  // namespace vandrel::game
