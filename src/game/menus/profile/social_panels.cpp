/*
 * Passes results on to the social panels of the canvas, so a caller needs only
 * `socialPanels(world)` and not the panels themselves. Each method looks its panel up through a
 * handle at the moment of the call and does nothing when it is gone. Methods that open a whole
 * page go through `open`, while the gift-code cards are switched on directly.
 */
#include "game/menus/profile/social_panels.hpp"

#include <string>

#include "engine/core/world.hpp"
#include "game/menus/connection/panel_manager.hpp"
#include "game/menus/free_balls/free_ball_panel.hpp"
#include "game/menus/notices/notices.hpp"
#include "game/menus/profile/profile_panel.hpp"
#include "game/menus/profile/user_profile_view.hpp"

namespace vandrel::game {

// Opened through the page stack without the tap sound; with no stack the layer is merely switched
// on.
void SocialPanels::open(engine::Object& layer) {
  if (MenuPages* s = stack.get())
    s->open(&layer, MenuPages::Sound::Quiet);
  else
    layer.setActive(true);
}

void SocialPanels::showFreeBallClock(std::int64_t unixSeconds) {
  FreeBallPanel* panel = freeBalls.get();
  if (!panel) return;
  open(panel->object());
  // One timestamp feeds both the panel's own clock and the chance wheel's, so the two count from
  // the same moment.
  panel->CurrentTimeStampToCurretDateTime(unixSeconds);
  panel->CurrentTimeStampToCurretDateTimeChanceWheel(unixSeconds);
}

void SocialPanels::showLinkGift(const std::string& code, const std::string& usedByBoth) {
  if (FreeBallPanel* panel = freeBalls.get()) panel->GmailGift(code, usedByBoth);
}

void SocialPanels::rebuildFriendRows() {
  if (profile* p = TotalProfilePanel.get()) p->create_friends_list();
}

void SocialPanels::showInviteFailure(bool wrongCode) {
  // The flag picks between two fixed messages: true for a wrong code, false for a used one.
  if (profile* p = TotalProfilePanel.get())
    p->showInviteFailure(wrongCode ? panel_manager::kWrongInviteCode : panel_manager::kUsedInviteCode);
}

void SocialPanels::showFriendGiftReward(int balls) {
  if (profile* p = TotalProfilePanel.get()) p->showNewFriendReward(balls);
}

void SocialPanels::showNameAnswer(bool changed) {
  if (profile* p = TotalProfilePanel.get()) p->showNameAnswer(changed);
}

// Lets a caller find out beforehand whether `showPublicProfile` would have a view to fill.
bool SocialPanels::showsPublicProfiles() const {
  return Profile.get() != nullptr;
}

void SocialPanels::showPublicProfile(const net::ProfileFields& fields) {
  UserProfileView* view = Profile.get();
  if (!view) return;
  // Assigns only the `ProfileFields` part of the view; its handles and other members stay as they
  // are. This comes before opening and `SetInfo`, so the page does not come up with the previous
  // player's fields.
  static_cast<net::ProfileFields&>(*view) = fields;
  open(view->object());
  view->SetInfo();
}

void SocialPanels::showGiftCodeFailed() {
  if (engine::Object* card = RewardcodeFail.get()) card->setActive(true);
}

void SocialPanels::showGiftCodeReward(std::int64_t balls, std::int64_t tricks) {
  engine::Object* card = Rewardcodesuccessful.get();
  if (!card) return;
  // The amounts are set before the card shows; a card without a `giftPanel` still appears, with
  // its texts unchanged.
  if (auto* g = card->get<giftPanel>()) g->set_info(std::to_string(balls), std::to_string(tricks));
  card->setActive(true);
}

SocialPanels* socialPanels(engine::World& world) {
  // Looked up by name on each call, so no pointer is kept across a change of canvas; the result is
  // null without a canvas or the component, and callers must check it.
  engine::Object* canvas = world.find("UICanvas");
  return canvas ? canvas->get<SocialPanels>() : nullptr;
}

}  // namespace vandrel::game
