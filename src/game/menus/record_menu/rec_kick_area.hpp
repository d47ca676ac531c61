#pragma once
// The tap area of the record canvas ("ShootTouch"): a finger that goes down on it kicks through
// the menu's ShootTapBtn. It names itself to the UI as the kick area, so the runner's `tap` lands
// on it like a real tap.

#include "engine/ui/selectable.hpp"

namespace vandrel::game {

class RecKickArea : public engine::ui::Selectable {
 public:
  void onEnable() override;
  void pointerDown(glm::vec2 position) override;
};

}  // namespace vandrel::game
