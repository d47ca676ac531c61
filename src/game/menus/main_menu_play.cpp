// The canvas during play: its answers to the ball's signals, the kick area's path to the ball and
// the panels that stop play.

#include "game/menus/ball_chooser/ball_chooser.hpp"
#include "game/menus/connection/connection_panel.hpp"
#include "game/menus/home/home_page.hpp"
#include "game/menus/hud/hud.hpp"
#include "game/menus/main_menu_handler.hpp"
#include "game/menus/news/news_panel.hpp"
#include "game/menus/notices/notices.hpp"
#include "game/menus/openers/menu_openers.hpp"
#include "game/menus/play_stops/play_stops.hpp"
#include "game/menus/tutorial/tutorial_pages.hpp"
#include "game/play/foot_ball_handler.hpp"
#include "game/play/play_links.hpp"

namespace vandrel::game {

// The canvas answers the ball's signals; the connections end with the canvas.
void MainMenuHandler::listenToBall() {
  ballLinks_.clear();
  FootBallHandler* b = ball();
  if (!b) return;
  BallSignals& s = b->signals;
  auto on = [this](auto& signal, auto slot) { ballLinks_.push_back(signal.connect(std::move(slot))); };
  on(s.greetingShown, [this] { SetCameraEffectsOn(); });
  on(s.uiEffectsOff, [this] { TurnOffUiEffects(); });
  on(s.ballsChanged, [this] { BallsCounterSet(); });
  on(s.outOfBalls, [this] { OpenZeroBallsPanel(); });
  on(s.startAgainOffered, [this] { OpenStartAgainPanel(); });
  on(s.skipOffered, [this] { OpenSkipPanel(); });
  on(s.tutorialStarts, [this] {
    setTutorialCounter(0);
    TutorialPanelsOpen();
  });
  on(s.tutorialPageTurned, [this] { TutorialPanelContinueBtn(); });
  on(s.attemptReady, [this] {
    SetInGameSpecialBtn();
    ReadyCalledSpecialBalls();
  });
  on(s.kicked, [this] { hideInGameSpecial(); });
  on(s.shieldSpent, [this] { setShieldTimes(0); });
  on(s.ballLevelRaised, [this] { PlayNewBallCall(); });
  on(s.goalBallWon, [this] { GoalBallUiOn(); });
  on(s.chestBallAdded, [this] { SetChest(1); });
  on(s.chestPanelAsked, [this](bool& opened) { opened = opened || OpenChestPanel(); });
  on(s.seasonsFinished, [this] {
    OpenMainMenuPanelBtn();
    OpenSeasonsMenuPanel();
  });
  on(s.challengeFailed, [this] { ShowChallengeFailed(); });
  on(s.kickAreaShown, [this](bool shownNow) { forward(&Hud::setKickArea, shownNow); });
  on(s.pitchCovered, [this](bool& covered) { covered = covered || coversPitch(); });
}

bool MainMenuHandler::coversPitch() const {
  ConnectionPanel* c = panel<ConnectionPanel>();
  return c && c->shown();
}

void MainMenuHandler::ShootTapBtn() {
  // Whether the tap kicks is the ball's rule (FootBallHandler::canKick, which asks coversPitch).
  if (FootBallHandler* b = ball()) b->ShootTap();
  // A tap under the connection card never reached the pitch, so the golden-shoe offer stays.
  if (!coversPitch()) forward(&Hud::hideGoldenShoe);
}

void MainMenuHandler::ShowChallengeFailed() {
  setShown(ChallengeCanvas, true);
}

}  // namespace vandrel::game
