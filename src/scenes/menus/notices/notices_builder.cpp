#include "scenes/menus/notices/notices_builder.hpp"

#include "game/menus/notices/notices.hpp"
#include "scenes/ui_kit.hpp"

namespace vandrel::scenes {

using engine::Object;

Object& buildNotice(Object& parent, const std::string& name, const std::string& heading,
                    const std::string& body, glm::vec2 size) {
  layout::Card c = layout::card(parent, name, heading, size);
  if (!body.empty())
    ui_kit::label(c.box, name + "Body", body, theme::type::kBody, layout::text(c, 200.0f, 10.0f));
  ui_kit::bind(ui_kit::button(c.box, name + "Ok", "باشه", layout::bottom(theme::size::kSmallButton)),
               c.layer.add<game::NoticeCard>(), &game::NoticeCard::Ok);
  return c.layer;
}

void buildNotices(Object& canvas, game::Notices& notices) {
  // "tournamentGiftPanel" and "CupRewardReport" are the prize reports, built with the tournament.
  Object& success = buildNotice(canvas, "Rewardcodesuccessful", "کد هدیه ثبت شد", "");
  auto& gift = success.add<game::giftPanel>();
  // What the code gave, balls first (on the right, as Persian reads), each over its caption.
  layout::Row amounts(2, {240.0f, 60.0f}, theme::space::kGap, {0.0f, 40.0f});
  layout::Row captions(2, {240.0f, 44.0f}, theme::space::kGap, {0.0f, -16.0f});
  Object& box = *success.child(0);
  gift.ballNumber =
      &ui_kit::label(box, "ballNumber", "", theme::type::kHeading, amounts[0], theme::palette::kGold);
  gift.tricksNumber =
      &ui_kit::label(box, "tricksNumber", "", theme::type::kHeading, amounts[1], theme::palette::kGold);
  ui_kit::label(box, "ballCaption", "توپ", theme::type::kSmall, captions[0], theme::palette::kNote);
  ui_kit::label(box, "tricksCaption", "شگرد", theme::type::kSmall, captions[1], theme::palette::kNote);
  notices.Rewardcodesuccessful = &success;
  notices.RewardcodeFail = &buildNotice(canvas, "RewardcodeFail", "کد هدیه", "این کد درست نیست");
  // "Profile" is the profile view, built with the profile panel.
  notices.QuarnelAd = &buildNotice(canvas, "QuarnelAd", "پیشنهاد ویژه", "");
}

}  // namespace vandrel::scenes
