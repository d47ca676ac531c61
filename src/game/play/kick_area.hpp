#pragma once
// The touch area of the play canvas: a finger that goes down on it kicks the ball. It names itself
// to the UI as the kick area, so the headless runner's `tap` lands on it like a real tap.

#include "engine/ui/selectable.hpp"

namespace vandrel::game {

class KickArea : public engine::ui::Selectable {
 public:
  void onEnable() override;
  void pointerDown(glm::vec2 position) override;
};

}  // namespace vandrel::game
