#pragma once
// The prize report after a tournament (and, with `boniad`, after a cup): the place, the prize
// balls and tricks, the claim button and the doubling by a rewarded video ("TourReward"). Claiming
// grants the prize on the device once and leaves its consume pending until the server confirms
// (game/net/prize_claims.cpp).

#include <cstdint>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/text_label.hpp"
#include "game/net/answer_views.hpp"

namespace vandrel::game {

class MainMenuHandler;

class tournamentRewardReport : public engine::Component, public net::PrizeReportView {
 public:
  using ObjectRef = engine::Handle<engine::Object>;
  using Text = engine::Handle<engine::ui::TextLabel>;

  std::int32_t gift_ball = 0, gift_taktik = 0;
  Text ball_Text, taktik_text, rank;
  ObjectRef Rank, doubleReward, eyval_btn;
  bool boniad = false;  // the cup's report
  Text BoniadReward;    // the cup's physical prize of the place
  engine::Handle<MainMenuHandler> menu;

  void setinfo(std::int32_t gift_ball_, std::int32_t gift_taktik_, const std::string& Rank_);
  // The server's prize answer: the report shows with it.
  void showPrize(std::int32_t balls, std::int32_t tricks, const std::string& place) override;
  // Claims the prize (the claim button, and the end of the doubling video).
  void eyval();
  // The doubling video's completion: twice the prize, then the claim.
  void doubleAndClaim();
  // The physical prize of a cup place, or nothing for other places.
  static const char* cupPrizeOf(const std::string& rank);
};

// The main canvas's ties to the competitions. At its start it asks for the pending prizes: the
// tournament's once the player has entered a tournament that is now closed, the cup's always; a
// claim whose consume is still pending is sent again instead of showing its prize twice. Every
// frame it shows the menu's cup button once the server offers the cup.
class CompetitionCanvas : public engine::Component {
 public:
  engine::Handle<MainMenuHandler> menu;
  void onStart() override;
  void onUpdate() override;
};

// The main canvas's tournament prize report, shown or not; nullptr without one.
tournamentRewardReport* tournamentReport(engine::World& world);
tournamentRewardReport* cupReport(engine::World& world);

}  // namespace vandrel::game
