// The confirmation card "ConfirmCard" with its controller `game::ConfirmCard`: a title and a
// question filled by whoever asks, and its two answers. Built over the whole canvas (not a menu
// page), so it opens over the play stops as well as over the menu.

#include "scenes/menus/feedback/feedback_builder.hpp"

#include "game/menus/feedback/confirm_card.hpp"
#include "game/menus/feedback/reward_popup.hpp"
#include "scenes/ui_kit.hpp"

namespace vandrel::scenes {

using engine::Object;
namespace palette = theme::palette;

void buildFeedback(Object& canvas, game::MainMenuHandler& menu) {
  layout::Card c = layout::card(canvas, "ConfirmCard", "", theme::size::kDialog);
  auto& confirm = c.layer.add<game::ConfirmCard>();
  if (Object* title = c.box.findChild("ConfirmCardTitle"))
    confirm.ConfirmCardTitle = title->get<engine::ui::TextLabel>();
  confirm.ConfirmQuestion =
      &ui_kit::label(c.box, "ConfirmQuestion", "", theme::type::kBody, layout::text(c, 150.0f, 20.0f));
  layout::Row answers = layout::actions(2);
  ui_kit::bind(ui_kit::button(c.box, "ConfirmYesBtn", "بله", answers[0], palette::kRed, palette::kText),
               confirm, &game::ConfirmCard::ConfirmYesBtn);
  ui_kit::bind(ui_kit::button(c.box, "ConfirmNoBtn", "نه", answers[1]), confirm,
               &game::ConfirmCard::ConfirmNoBtn);
  game::registerPanel(menu.object(), "confirm", confirm);

  // The reward popup: the prize's icon over its line, and one way on.
  layout::Card r = layout::card(canvas, "RewardPopup", "جایزه‌ات", {600.0f, 560.0f});
  auto& reward = r.layer.add<game::RewardPopup>();
  ui_kit::circle(r.box, "RewardPopupIcon", {0.5f, 0.5f}, 90.0f, {0.0f, 50.0f}, palette::kBall);
  reward.RewardPopupText =
      &ui_kit::label(r.box, "RewardPopupText", "", theme::type::kBody, layout::text(r, 80.0f, -50.0f));
  ui_kit::bind(ui_kit::button(r.box, "RewardPopupOkBtn", "باشه", layout::bottom(theme::size::kButton)),
               reward, &game::RewardPopup::RewardPopupOkBtn);
  game::registerPanel(menu.object(), "reward", reward);
}

}  // namespace vandrel::scenes
