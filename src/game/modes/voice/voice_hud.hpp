#pragma once
// The voice scene's canvas pieces on "UICanvas": the ball counter and the reward banner that a
// broken window shows.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/text_label.hpp"

namespace vandrel::game {

class VoiceHud : public engine::Component {
 public:
  engine::Handle<engine::ui::TextLabel> BallsCounter;
  engine::Handle<engine::Object> RewardBanner;
  engine::Handle<engine::ui::TextLabel> RewardText;

  // "Balls" less the ball on the spot, never below 0.
  void RefreshBalls();
  void ShowReward(int balls);
  void HideReward();

  void onStart() override;

  // The live canvas's pieces, or none when the scene has no such canvas.
  static VoiceHud* on(engine::World& world);
};

}  // namespace vandrel::game
