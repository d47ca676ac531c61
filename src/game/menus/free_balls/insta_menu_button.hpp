#pragma once
// The home page's social-page button: shown from best level 51 (or when "InstaPanel" is set),
// with its reward mark while the social-page reward is still open. It pays through the free-ball
// panel's own reward, so the reward is taken once whichever way the player comes.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"

namespace vandrel::game {

class FreeBallPanel;

class InstaMenuBtnHandler : public engine::Component {
 public:
  static constexpr int kFromLevel = 51;

  engine::Handle<engine::Object> Btn, Reward;
  engine::Handle<FreeBallPanel> freeBalls;

  void onEnable() override;
  void GoToInstaBtn();
};

}  // namespace vandrel::game
