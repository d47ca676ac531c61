#pragma once
// The kick area "ShootTouch" of the main canvas: a tap goes through the canvas (ShootTapBtn), so
// the canvas's HUD hears it too. Without its canvas it kicks as the plain kick area does.

#include "engine/core/handle.hpp"
#include "game/play/kick_area.hpp"

namespace vandrel::game {

class MainMenuHandler;

class MenuKickArea : public KickArea {
 public:
  engine::Handle<MainMenuHandler> menu;
  void pointerDown(glm::vec2 position) override;
};

}  // namespace vandrel::game
