// The canvas and the Back key. The canvas's layers (engine/ui/layers.hpp) take the key first: one
// press goes to the topmost open layer, so a sub-panel, a card or a waiting panel closes alone.
// The menu is such a layer (it closes from its home page); with no layer open, the key in play
// opens the menu when there is a ball to play.

#include "game/menus/ball_chooser/ball_chooser.hpp"
#include "game/menus/connection/connection_panel.hpp"
#include "game/menus/home/home_page.hpp"
#include "game/menus/hud/hud.hpp"
#include "game/menus/main_menu_handler.hpp"
#include "game/menus/menu_pages.hpp"
#include "game/menus/news/news_panel.hpp"
#include "game/menus/notices/notices.hpp"
#include "game/menus/openers/menu_openers.hpp"
#include "game/menus/play_stops/play_stops.hpp"
#include "game/menus/tutorial/tutorial_pages.hpp"

namespace vandrel::game {

void MainMenuLayer::onBack() {
  if (MainMenuHandler* m = canvas.get()) m->backOnMenu();
}

void MainMenuHandler::backOnMenu() {
  PlayStops* s = panel<PlayStops>();
  TutorialPages* t = panel<TutorialPages>();
  NewsPanel* n = panel<NewsPanel>();
  MenuPages* pages = panel<MenuPages>();
  if (playsBonus() || (s && s->rewardBoxShown())) return;
  if (!(pages && pages->homeShown())) return;
  if ((t && t->shown()) || (s && s->zeroBallsShown()) || (n && n->shown())) return;
  closeMenuInPlace();
}

void MainMenuHandler::backInPlay() {
  PlayStops* s = panel<PlayStops>();
  TutorialPages* t = panel<TutorialPages>();
  if (playsBonus() || (s && s->rewardBoxShown())) return;
  // A blocking panel over the pitch keeps the key: the out-of-balls flow or the tutorial decides.
  if (shown(MainMenuPanel) || (t && t->shown()) || (s && (s->zeroBallsShown() || s->skipShown()))) return;
  if (noBallToPlay()) return;
  openMenuFromPlay();
}

void MainMenuHandler::closeMenuInPlace() {
  SetCameraEffectsOff();
  resumeTimeScale();
  forward(&Hud::setMenuButton, true);
  SetInGameSpecialBtn();
  forward(&Hud::hidePlayControls);
  setShown(MainMenuPanel, false);
  CloseNewsPanel();
  BallsCounterSet();
  if (NoBallShop) {
    if (prefs().get(keys::Balls) >= kBallsToLeaveShop) {
      forward(&PlayStops::setZeroBalls, false);
      forward(&Hud::setKickArea, true);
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
  forward(&Hud::hidePlayControls);
  CloseDeactivePanel();
  forward(&Hud::setMenuButton, false);
  forward(&Hud::takeMenuMark);
}

}  // namespace vandrel::game
