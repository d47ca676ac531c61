#pragma once
// The openers of the menu's pages that need more than a show: `MenuOpeners` on "UICanvas" holds
// the pages that the home page's buttons open (the stand-in cards and the real cup, tournament,
// profile and free-ball panels) and opens each the way its feature asks (reachability, an account,
// the server's clock, a stored copy). The canvas's operation names forward here.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "game/menus/menu_pages.hpp"

namespace vandrel::game {

class ConnectionPanel;

class MenuOpeners : public engine::Component {
 public:
  using ObjectRef = engine::Handle<engine::Object>;

  ObjectRef SeasonsMenuPanel, MedalsPanel, SettingPanel, ProfileComingSoonPanel, TotalAvatar;
  ObjectRef FreeBallPanel, CupPanel, TotalProfilePanel, TournamentPanel, ShopPanel, SpecialBallsMainPanel;
  ObjectRef ChallengePanel;
  engine::Handle<MenuPages> stack;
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
  void OpenCupMenu() { open(CupPanel, MenuPages::Sound::Quiet); }
  void OpenTotalAvatar();
  // Both need the server: without the internet the connection card says so instead.
  void OpenTotalProfilePanel();
  void OpenTournamentPanel();

  // The chance wheel inside the free-ball panel.
  bool chanceWheelShown() const;
  void closeChanceWheel();

 private:
  void open(const ObjectRef& panel, MenuPages::Sound sound = MenuPages::Sound::Tap);
  bool reachable() const;
  engine::Object* chanceWheel() const;
};

}  // namespace vandrel::game
