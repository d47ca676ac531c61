#pragma once
// The panels that stop play over the pitch: out of balls ("ZeroBallsPanel", which also carries
// the start-again offers at a season's first map, and its follow-us variant
// "ZeroBallsInstaPanel"), the skip offer "SkipPanel" and the season chest "RewardBoxPanel". The
// canvas freezes time while they show; their operations are the canvas's (main_menu_stops.cpp).

#include <optional>
#include <string>

#include "base/datetime.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text_label.hpp"

namespace vandrel::game {

// Balls a video (V) and the free offer (D) give at the start-again offer, by "Season".
struct SeasonBand {
  int videoBalls;
  int freeBalls;
};
SeasonBand seasonBand(int season);

// The cool-down clock "H:M:S" of the time left (its parts, no leading zeros: 0:7:5), or none once
// the end has passed.
std::optional<std::string> coolDownClock(base::TimeSpan left);

class PlayStops : public engine::Component {
 public:
  using ObjectRef = engine::Handle<engine::Object>;
  using LabelRef = engine::Handle<engine::ui::TextLabel>;

  ObjectRef ZeroBallsPanel, ZeroBallsInstaPanel, ZeroBallVideoImageBall;
  LabelRef ZeroBallTimer, StartVideoNum, StartDefaultNum;
  engine::Handle<engine::ui::Button> ZeroBallVideoBtn;
  ObjectRef ZeroBallOffers, StartAgainOffers;           // which of the panel's offers show
  ObjectRef ZeroBallsProgress, ZeroBallsInstaProgress;  // the panels' season bars
  ObjectRef SkipPanel;
  LabelRef SkipShoesText;
  ObjectRef RewardBoxPanel, BoxImg1, BoxImg2, BoxImg3;

  void setZeroBalls(bool shown);
  bool zeroBallsShown() const;
  void setSkip(bool shown);
  bool skipShown() const;
  bool rewardBoxShown() const;
  // The out-of-balls panel's offers: the start-again pair, or the ten-ball video.
  void showStartAgainOffers(bool startAgain);
  void setVideoEnabled(bool enabled);
  bool videoEnabled() const;
};

}  // namespace vandrel::game
