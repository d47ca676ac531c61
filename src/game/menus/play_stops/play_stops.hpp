#pragma once
// The panels that stop play over the pitch: out of balls ("ZeroBallsPanel", with its follow-us
// offer "ZeroBallsInstaPanel"), the skip offer "SkipPanel" and the season chest "RewardBoxPanel".
// The canvas freezes time while they show; the flows behind their offers come with their features.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/text_label.hpp"

namespace vandrel::game {

class PlayStops : public engine::Component {
 public:
  using ObjectRef = engine::Handle<engine::Object>;
  using LabelRef = engine::Handle<engine::ui::TextLabel>;

  ObjectRef ZeroBallsPanel, ZeroBallsInstaPanel, ZeroBallVideoImageBall;
  LabelRef ZeroBallTimer, StartVideoNum, StartDefaultNum;
  ObjectRef SkipPanel;
  ObjectRef RewardBoxPanel, BoxImg1, BoxImg2, BoxImg3;

  void setZeroBalls(bool shown);
  bool zeroBallsShown() const;
  void setSkip(bool shown);
  bool skipShown() const;
  bool rewardBoxShown() const;
};

}  // namespace vandrel::game
