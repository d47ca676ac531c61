#pragma once
// The menu's sub-panels whose features come later: each is a card with its title, a note and a
// way back (`SubPanelClose`, which the Back key also uses), opened from the home page through
// `StandInPanels` on "UICanvas". A feature that arrives takes its card's place with a folder of its
// own and keeps the canvas's opener name.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "game/menus/panel_stack.hpp"

namespace vandrel::game {

class ConnectionPanel;

class SubPanelClose : public Panel {
 public:
  engine::Handle<PanelStack> stack;
  // Back to the menu's home page.
  void Close();
  void onBack() override { Close(); }
};

class StandInPanels : public engine::Component {
 public:
  using ObjectRef = engine::Handle<engine::Object>;

  ObjectRef SeasonsMenuPanel, MedalsPanel, SettingPanel, ProfileComingSoonPanel, TotalAvatar;
  ObjectRef FreeBallPanel, CupPanel, TotalProfilePanel, TournamentPanel, ShopPanel, SpecialBallsMainPanel;
  ObjectRef ChallengePanel;
  engine::Handle<PanelStack> stack;
  engine::Handle<ConnectionPanel> connection;

  void OpenSeasonsMenuPanel() { open(SeasonsMenuPanel); }
  void OpenMedalsPanel() { open(MedalsPanel); }
  void OpenSettingPanel() { open(SettingPanel); }
  void OpenProfileComingsoonPanel() { open(ProfileComingSoonPanel); }
  void OpenShopPanel() { open(ShopPanel); }
  // The challenge feed is asked for as the panel opens; its answer stores the running challenge.
  void OpenChallengePanel();
  // Asks the server's clock; its answer opens the panel.
  void OpenFreeBallPanel();
  void OpenCupMenu() { open(CupPanel, PanelStack::Sound::Quiet); }
  void OpenTotalAvatar();
  // Both need the server: without the internet the connection card says so instead.
  void OpenTotalProfilePanel();
  void OpenTournamentPanel();

  // The chance wheel inside the free-ball panel.
  bool chanceWheelShown() const;
  void closeChanceWheel();

 private:
  void open(const ObjectRef& panel, PanelStack::Sound sound = PanelStack::Sound::Tap);
  bool reachable() const;
  engine::Object* chanceWheel() const;
};

}  // namespace vandrel::game
