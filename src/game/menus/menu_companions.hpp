#pragma once
// Small components of the main canvas: the ball-skin chooser and its buttons, the quit
// confirmation, the gift-code success card, a champion notice that the Back key closes, and the
// kick area that goes through the canvas (so a tap does nothing while the connection panel is up).
// Panels that close on the Back key do it after the canvas has seen the key (late update), so one
// press closes one panel and never also the menu behind it.

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/text_label.hpp"
#include "game/play/kick_area.hpp"

namespace vandrel::game {

class gamemanager;

class UIBallsPanel : public engine::Component {
 public:
  engine::Handle<engine::Object> MainMenuDefaultPanel;
  void BackBtn();
  void onLateUpdate() override;
};

class UiBallBtnManager : public engine::Component {
 public:
  engine::Handle<engine::Object> LockElement;
  engine::Handle<engine::ui::TextLabel> UnlockLevelText;
  int UnlockLevel = 0;
  void onEnable() override;
};

class UIExitPanel : public engine::Component {
 public:
  engine::Handle<engine::Object> MainMenuDefaultPanel;
  void ExitYesBtn();
  void ExitNoBtn();
  void onLateUpdate() override;
};

class giftPanel : public engine::Component {
 public:
  engine::Handle<engine::ui::TextLabel> ballNumber, tricksNumber;
  engine::Handle<engine::Component> gm;
  void onStart() override;
  void set_info(const std::string& ball, const std::string& tricks);
};

class championpanelclose : public engine::Component {
 public:
  void onLateUpdate() override;
};

// The generic close of a sub-panel whose own content comes later: its close control and the
// Back key return to the menu's home page.
class SubPanelClose : public engine::Component {
 public:
  void Close();
  void onLateUpdate() override;
};

class MenuKickArea : public KickArea {
 public:
  void pointerDown(glm::vec2 position) override;
};

}  // namespace vandrel::game
