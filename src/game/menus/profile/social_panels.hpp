#pragma once
// The panels that the server client's social answers fill, as a canvas ("UICanvas", the main one
// or the record one) carries them: the client finds this view at the moment of the answer, so an
// answer that arrives after a scene change finds the new canvas's panels, or none.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "game/menus/menu_pages.hpp"
#include "game/net/answer_views.hpp"

namespace vandrel::engine {
class World;
}

namespace vandrel::game {

class profile;
class UserProfileView;
class FreeBallPanel;

class SocialPanels : public engine::Component, public net::SocialView {
 public:
  engine::Handle<MenuPages> stack;  // none on a canvas without a menu stack
  engine::Handle<profile> TotalProfilePanel;
  engine::Handle<UserProfileView> Profile;
  // The gift-code answers: notice cards, shown over everything.
  engine::Handle<engine::Object> Rewardcodesuccessful, RewardcodeFail;
  engine::Handle<FreeBallPanel> freeBalls;

  // Shows a layer through the stack when there is one.
  void open(engine::Object& layer);

  // net::SocialView; each call without its panel does nothing.
  void showFreeBallClock(std::int64_t unixSeconds) override;
  void showLinkGift(const std::string& code, const std::string& usedByBoth) override;
  void rebuildFriendRows() override;
  void showInviteFailure(bool wrongCode) override;
  void showFriendGiftReward(int balls) override;
  void showNameAnswer(bool changed) override;
  bool showsPublicProfiles() const override;
  void showPublicProfile(const net::ProfileFields& fields) override;
  void showGiftCodeFailed() override;
  void showGiftCodeReward(std::int64_t balls, std::int64_t tricks) override;
};

// The social panels of the canvas that shows, or nullptr.
SocialPanels* socialPanels(engine::World& world);

}  // namespace vandrel::game
