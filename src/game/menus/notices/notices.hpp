#pragma once
// The report cards that their Ok button (and the Back key) hides (`NoticeCard`): rewards of the tournament
// and the cup, the gift-code answers, the player's public profile, the special offer and the locked
// challenges. `Notices` on "UICanvas" holds them for the features that fill and show them.

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/layers.hpp"
#include "engine/ui/text_label.hpp"

namespace vandrel::game {

class NoticeCard : public engine::ui::Layer {
 public:
  void Ok() { close(); }
  // Back closes the card as its Ok does: it lies on top, so nothing behind it goes first.
  void onBack() override { Ok(); }
};

class Notices : public engine::Component {
 public:
  using ObjectRef = engine::Handle<engine::Object>;
  ObjectRef tournamentGiftPanel, CupRewardReport, Rewardcodesuccessful, RewardcodeFail, Profile, QuarnelAd;
  ObjectRef ChallengeLocked;
};

// The gift-code success card: the balls and tricks the code gave.
class giftPanel : public engine::Component {
 public:
  engine::Handle<engine::ui::TextLabel> ballNumber, tricksNumber;
  engine::Handle<engine::Component> gm;
  void onStart() override;
  void set_info(const std::string& ball, const std::string& tricks);
};

// A champion notice that the Back key (held) closes.
class championpanelclose : public engine::Component {
 public:
  void onLateUpdate() override;
};

}  // namespace vandrel::game
