// The canvas and the Back key: in play it opens the menu (with a ball to play), on the menu's home
// page it closes the menu, and it sends the waiting panels away. The layers that close themselves
// hear the key later, from the panel stack, so one press closes one layer.

#include "game/menus/main_menu_handler.hpp"

namespace vandrel::game {

void MainMenuHandler::onBackKey() {
  PlayStops* s = stops.get();
  TutorialPages* t = tutorial.get();
  NewsPanel* n = news.get();
  StandInPanels* standIn = standIns.get();
  auto tutorialShown = [t] { return t && t->shown(); };
  auto zeroBallsShown = [s] { return s && s->zeroBallsShown(); };
  if (playsBonus() || (s && s->rewardBoxShown())) return;
  if (standIn && standIn->chanceWheelShown()) {
    standIn->closeChanceWheel();
    forward(stack, &PanelStack::showHome);
  } else if (shown(MainMenuPanel) || tutorialShown() || zeroBallsShown() || (s && s->skipShown())) {
    PanelStack* st = stack.get();
    if (shown(MainMenuPanel) && st && st->homeShown() && !tutorialShown() && !zeroBallsShown() &&
        !(n && n->shown()))
      closeMenuInPlace();
  } else {
    if (noBallToPlay()) return;
    openMenuFromPlay();
  }
  // Waiting panels go with the Back key; the no-internet message stays until its own control
  // closes it, as its card says.
  ConnectionPanel* c = connection.get();
  if ((c && c->waiting()) || (n && n->shown())) {
    if (c) c->closeOnBack();
    CloseNewsPanel();
  }
}

void MainMenuHandler::closeMenuInPlace() {
  SetCameraEffectsOff();
  resumeTimeScale();
  forward(hud, &Hud::setMenuButton, true);
  SetInGameSpecialBtn();
  forward(hud, &Hud::hidePlayControls);
  setShown(MainMenuPanel, false);
  CloseNewsPanel();
  BallsCounterSet();
  if (NoBallShop) {
    if (prefs().get(keys::Balls) >= kBallsToLeaveShop) {
      forward(stops, &PlayStops::setZeroBalls, false);
      forward(hud, &Hud::setKickArea, true);
      NoBallShop = false;
    } else {
      OpenZeroBallsPanel();
    }
  }
}

void MainMenuHandler::openMenuFromPlay() {
  SetCameraEffectsOn();
  world().setTimeScale(0.0);
  showChallengeMenuOrMain();
  forward(hud, &Hud::hidePlayControls);
  CloseDeactivePanel();
  forward(hud, &Hud::setMenuButton, false);
  forward(hud, &Hud::takeMenuMark);
}

}  // namespace vandrel::game
