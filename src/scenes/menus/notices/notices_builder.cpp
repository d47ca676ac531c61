#include "scenes/menus/notices/notices_builder.hpp"

#include "game/menus/notices/notices.hpp"
#include "scenes/ui_kit.hpp"

namespace vandrel::scenes {

using engine::Object;

Object& buildNotice(Object& parent, const std::string& name, const std::string& heading,
                    const std::string& body, glm::vec2 size) {
  Object& layer = ui_kit::card(parent, name, heading, size);
  Object& box = *layer.child(0);
  if (!body.empty())
    ui_kit::label(box, name + "Body", body, 36.0f, {0.5f, 0.5f}, {540.0f, 200.0f}, {0.0f, 10.0f});
  ui_kit::bind(ui_kit::button(box, name + "Ok", "باشه", {0.5f, 0.0f}, {260.0f, 90.0f}, {0.0f, 80.0f}),
               layer.add<game::NoticeCard>(), &game::NoticeCard::Ok);
  return layer;
}

void buildNotices(Object& canvas, game::Notices& notices) {
  // "tournamentGiftPanel" and "CupRewardReport" are the prize reports, built with the tournament.
  Object& success = buildNotice(canvas, "Rewardcodesuccessful", "کد هدیه ثبت شد", "");
  auto& gift = success.add<game::giftPanel>();
  gift.ballNumber = &ui_kit::label(*success.child(0), "ballNumber", "", 40.0f, {0.5f, 0.5f}, {260.0f, 60.0f},
                                   {-120.0f, 20.0f}, ui_kit::colours::kGold);
  gift.tricksNumber = &ui_kit::label(*success.child(0), "tricksNumber", "", 40.0f, {0.5f, 0.5f},
                                     {260.0f, 60.0f}, {120.0f, 20.0f}, ui_kit::colours::kGold);
  notices.Rewardcodesuccessful = &success;
  notices.RewardcodeFail = &buildNotice(canvas, "RewardcodeFail", "کد هدیه", "این کد درست نیست");
  // "Profile" is the profile view, built with the profile panel.
  notices.QuarnelAd = &buildNotice(canvas, "QuarnelAd", "پیشنهاد ویژه", "");
}

}  // namespace vandrel::scenes
