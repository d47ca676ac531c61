#pragma once
// The ball-skin chooser "BallsPanel": one button per skin, each locked until its level; the
// chosen skin starts play (the canvas's ChangeBall). Its way back and the Back key return to the
// menu's home page.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/text_label.hpp"
#include "game/menus/menu_pages.hpp"

namespace vandrel::game {

// The levels ("BestLevel") at which a ball skin unlocks, in skin order after the first skin.
inline constexpr int kBallUnlockLevels[] = {15, 25, 35, 45, 55, 75, 105, 135, 165, 195, 255, 305, 355};

class UIBallsPanel : public Panel {
 public:
  engine::Handle<engine::Object> MainMenuDefaultPanel;
  void BackBtn();
  void onBack() override { BackBtn(); }
};

class UiBallBtnManager : public engine::Component {
 public:
  engine::Handle<engine::Object> LockElement;
  engine::Handle<engine::ui::TextLabel> UnlockLevelText;
  int UnlockLevel = 0;
  void onEnable() override;
};

}  // namespace vandrel::game
