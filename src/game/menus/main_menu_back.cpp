// The canvas and the Back key. The canvas's layers (engine/ui/layers.hpp) take the key first: one
// press goes to the topmost open layer, so a sub-panel, a card or a waiting panel closes alone.
// The menu is such a layer (it closes from its home page); with no layer open, the key in play
// opens the menu when there is a ball to play.

#include "game/menus/main_menu_handler.hpp"

namespace vandrel::game {

void MainMenuLayer::onBack() {
  if (MainMenuHandler* m = canvas.get()) m->backOnMenu();
}

void MainMenuHandler::backOnMenu() {
  PlayStops* s = stops.get();
  TutorialPages* t = tutorial.get();
  NewsPanel* n = news.get();
  MenuPages* pages = stack.get();
  if (playsBonus() || (s && s->rewardBoxShown())) return;
  if (!(pages && pages->homeShown())) return;
  if ((t && t->shown()) || (s && s->zeroBallsShown()) || (n && n->shown())) return;
  closeMenuInPlace();
}

void MainMenuHandler::backInPlay() {
  PlayStops* s = stops.get();
  TutorialPages* t = tutorial.get();
  if (playsBonus() || (s && s->rewardBoxShown())) return;
  // A blocking panel over the pitch keeps the key: the out-of-balls flow or the tutorial decides.
  if (shown(MainMenuPanel) || (t && t->shown()) || (s && (s->zeroBallsShown() || s->skipShown()))) return;
  if (noBallToPlay()) return;
  openMenuFromPlay();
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
