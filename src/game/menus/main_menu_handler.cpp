/*
 * Runs the canvas's life and the opening and closing of its menu. onCreate finds the ball and
 * makes sure a state object exists, onStart brings panels, time scale and stored keys into step,
 * and onUpdate polls the store. Opening freezes time and hides the play controls; closing undoes
 * this, then decides from the ball count whether an out-of-balls stop must show. Work inside a
 * panel goes to its controller through forward, which does nothing when that controller is absent.
 */
#include "game/menus/main_menu_handler.hpp"
#include "game/menus/ball_chooser/ball_chooser.hpp"
#include "game/menus/connection/connection_panel.hpp"
#include "game/menus/home/home_page.hpp"
#include "game/menus/hud/hud.hpp"
#include "game/menus/news/news_panel.hpp"
#include "game/menus/notices/notices.hpp"
#include "game/menus/openers/menu_openers.hpp"
#include "game/menus/play_stops/play_stops.hpp"
#include "game/menus/quit/quit_panel.hpp"
#include "game/menus/tutorial/tutorial_pages.hpp"

#include "base/log.hpp"
#include "base/settings.hpp"
#include "engine/audio/audio_system.hpp"
#include "game/menus/menu_effects.hpp"
#include "game/play/foot_ball_handler.hpp"
#include "game/play/play_links.hpp"
#include "platform/analytics.hpp"
#include "platform/reachability.hpp"
#include "platform/services.hpp"

namespace vandrel::game {

namespace {

constexpr double kConnectionFirstCheck = 0.1;
constexpr double kConnectionInterval = 2.0;
constexpr double kMenuButtonDelay = 0.05;
constexpr int kSpecialBallsLevel = 60;
}  // namespace

// ---- small helpers

bool MainMenuHandler::shown(const ObjectRef& o) {
  engine::Object* obj = o.get();
  // An object that is active itself but lies under a hidden parent counts as not shown, and so
  // does an empty handle.
  return obj && obj->activeInHierarchy();
}
void MainMenuHandler::setShown(const ObjectRef& o, bool on) {
  if (engine::Object* obj = o.get()) obj->setActive(on);
}
Prefs MainMenuHandler::prefs() const {
  return Prefs(world());
}
FootBallHandler* MainMenuHandler::ball() const {
  engine::Object* b = SoccerBall.get();
  return b ? b->get<FootBallHandler>() : nullptr;
}
bool MainMenuHandler::playsBonus() const {
  FootBallHandler* b = ball();
  // Without a ball in the scene the answer is false, so the canvas behaves as outside the bonus
  // level.
  return b && b->Bonus;
}
bool MainMenuHandler::noBallToPlay() const {
  int balls = prefs().get(keys::Balls);
  // One ball with LostBall at 1 counts as none; two balls with LostBall at 1 still allow play.
  return balls == 0 || (balls == 1 && prefs().get(keys::LostBall) == 1);
}
void MainMenuHandler::tapSound() {
  forward(&MenuPages::tapSound);
}
void MainMenuHandler::resumeTimeScale() {
  // While SpecialBall01 is 2 the game runs at half speed, so leaving a pause must not simply set
  // 1.0.
  world().setTimeScale(prefs().get(keys::SpecialBall01) == 2 ? 0.5 : 1.0);
}
// ---- life

void MainMenuHandler::onCreate() {
  // ball() and playsBonus() read this handle, so it is filled before the later steps of the
  // canvas's life use them.
  SoccerBall = world().find("Soccer Ball");
  // A scene started on its own has no persistent state object yet.
  if (!world().find("gamemanager") && gamemanager) {
    // The name matches the lookup above and the object outlives the scene, so the next canvas
    // finds it and creates no second one.
    engine::Object& gm = world().instantiate(gamemanager, "gamemanager");
    world().markPersistent(gm);
  }
  listenToBall();
  if (auto* layers = object().get<engine::ui::Layers>())
    backLink_ = layers->nothingOpen.add(*this, [this] { backInPlay(); });
}

void MainMenuHandler::onStart() {
  handPanelsToRouter();
  Prefs prefs = this->prefs();
  prefs.set(keys::Pro_PreviousScene, world().activeSceneName());
  if (prefs.get(keys::Pro_PrevScene) > 0) OpenMainMenuPanelBtn();
  BallsCounterSet();
  setinfo();
  menu_effects::ensureOnCamera(world());
  // The play scene greets with the menu over a frozen pitch (and no HUD button under it);
  // otherwise play runs.
  if (shown(MainMenuPanel)) {
    world().setTimeScale(0.0);
    forward(&Hud::setMenuButton, false);
    SetCameraEffectsOn();
  } else {
    world().setTimeScale(1.0);
  }
  AudioSet();
  forward(&Hud::showMarksFromStore);
  BallsCounterSet();
  invoke(kMenuButtonDelay, [this] { SetMainMenuBtn(); });
  if (prefs.get(keys::Tutorial) != 2 && world().activeSceneName() == "Bonus" &&
      prefs.get(keys::BonusDaily) == 0)
    prefs.set(keys::Tutorial, 2);
  if (prefs.get(keys::Balls) == 0) forward(&Hud::setKickArea, false);
  // Everything below is for normal levels only: in the bonus level no special balls are granted
  // and no connection check is started.
  if (playsBonus()) return;
  forward(&Hud::hidePlayControls);
  ShieldTimes = 0;
  if (prefs.get(keys::BestLevel) >= kSpecialBallsLevel)
    for (const Key<std::int32_t>& key : {keys::SpecialBall01, keys::SpecialBall02, keys::SpecialBall03})
      if (prefs.get(key) == 0) prefs.set(key, 1);
  if (prefs.get(keys::SpecialBall02) == 2) prefs.set(keys::SpecialBall02, 3);
  forward(&NewsPanel::takeStoredText);
  SetChest(0);
  connectionCheck_ =
      invokeRepeating(kConnectionFirstCheck, kConnectionInterval, [this] { check_connection(); });
}

void MainMenuHandler::onUpdate() {
  forward(&HomePage::followStore);
  // gotSceneName limits this to one opening; without it the menu would open again on every frame
  // while Pro_PrevScene stays above 0.
  if (prefs().get(keys::Pro_PrevScene) > 0 && !gotSceneName) {
    OpenMainMenuPanelBtn();
    gotSceneName = true;
  }
  forward(&NewsPanel::showWhenNew);
  if (!playsBonus()) coolDownStep();
}

// ---- the menu

void MainMenuHandler::showChallengeMenuOrMain() {
  engine::Object* gm = world().find("gamemanager");
  ChallengeLink* challenge = nullptr;
  if (gm)
    for (auto& c : gm->components())
      if ((challenge = dynamic_cast<ChallengeLink*>(c.get()))) break;
  if (challenge && challenge->ChallengeStatus()) {
    setShown(ChallengeCanvas, true);
    // The challenge's own menu is the challenge canvas's "MainMenuPanel".
    if (engine::Object* canvas = ChallengeCanvas.get())
      if (engine::Object* menu = canvas->findChild("MainMenuPanel")) menu->setActive(true);
  } else {
    setShown(MainMenuPanel, true);
  }
}

void MainMenuHandler::OpenMainMenuPanelBtn() {
  PlayStops* s = panel<PlayStops>();
  // Asked before setZeroBalls(false) below, which hides the panel this event reports on.
  if (s && s->zeroBallsShown()) world().services().analytics->designEvent("Zero Ball Close 71");
  CloseDeactivePanel();
  world().setTimeScale(0.0);
  showChallengeMenuOrMain();
  forward(&Hud::hidePlayControls);
  forward(&PlayStops::setZeroBalls, false);
  forward(&Hud::setMenuButton, false);
  forward(&Hud::takeMenuMark);
  SetCameraEffectsOn();
}

void MainMenuHandler::CloseMainMenuPanel() {
  // Key and flag are reset together: with the key still above 0 and the flag false, the next
  // onUpdate would open the menu again.
  prefs().set(keys::Pro_PrevScene, 0);
  gotSceneName = false;
  resumeTimeScale();
  if (prefs().get(keys::Balls) <= 0)
    openNoBallStop();
  else
    forward(&PlayStops::setZeroBalls, false);
  forward(&Hud::setMenuButton, true);
  SetInGameSpecialBtn();
  // The pages are put back to home while the menu closes, so its next opening starts there.
  forward(&MenuPages::closeWithMenu);
  forward(&MenuPages::showHome);
  forward(&HomePage::showChestAndMedals);
  setShown(MainMenuPanel, false);
  BallsCounterSet();
  tapSound();
  SetCameraEffectsOff();
  if (NoBallShop) {
    // After a visit to the shop 9 balls bring the out-of-balls panel back, while 10 clear
    // NoBallShop and enable the kick area.
    if (prefs().get(keys::Balls) < kBallsToLeaveShop) {
      PlayStops* s = panel<PlayStops>();
      if (!(s && s->zeroBallsShown())) OpenZeroBallsPanel();  // opened once, with its one event
      // The effects were switched off a few lines above; the stop panel keeps the menu look, so
      // they come on again.
      SetCameraEffectsOn();
    } else {
      forward(&PlayStops::setZeroBalls, false);
      forward(&Hud::setKickArea, true);
      NoBallShop = false;
      SetCameraEffectsOff();
    }
  }
}

void MainMenuHandler::SetMainMenuBtn() {
  forward(&Hud::setMenuButton, !shown(MainMenuPanel));
  if (prefs().get(keys::Balls) <= 0) OpenStartAgainPanel();
}

void MainMenuHandler::SetCameraEffectsOn() {
  menu_effects::on(world(), MainMenuPanel.get());
}
void MainMenuHandler::SetCameraEffectsOff() {
  menu_effects::off(world());
}
void MainMenuHandler::AudioSet() {
  // 0 means sound on; any other value pauses the audio system.
  world().subsystem<engine::AudioSystem>().setPaused(prefs().get(keys::Audio) != 0);
}

void MainMenuHandler::ChangeBall(int B) {
  prefs().set(keys::Ball, B);
  tapSound();
  if (FootBallHandler* b = ball()) b->ChangeBall();
  // A choice takes the full closing path, including its out-of-balls checks.
  CloseMainMenuPanel();
}

// ---- openers that take more than their panel

void MainMenuHandler::OpenSeasonsMenuPanel() {
  if (noBallToPlay()) return;
  forward(&MenuOpeners::OpenSeasonsMenuPanel);
}

void MainMenuHandler::OpenBallsPanel() {
  // The chooser's own object is the page to open. Without a chooser nothing opens, yet the mark is
  // still taken.
  if (UIBallsPanel* chooser = panel<UIBallsPanel>())
    forward(&MenuPages::open, &chooser->object(), MenuPages::Sound::Tap);
  forward(&Hud::takeBallsMark);
}

void MainMenuHandler::OpenMedalsPanel() {
  forward(&MenuOpeners::OpenMedalsPanel);
  forward(&Hud::takeMedalsMark);
}

void MainMenuHandler::OpenCupMenu() {
  forward(&MenuOpeners::OpenCupMenu);
  CupMenuFlag = true;
}

void MainMenuHandler::ExitBtn() {
  MenuOpeners* s = panel<MenuOpeners>();
  // An open chance wheel uses up the press and leads back to the home page; the exit panel needs
  // another one.
  if (s && s->chanceWheelShown()) {
    s->closeChanceWheel();
    forward(&MenuPages::showHome);
    return;
  }
  if (UIExitPanel* exit = panel<UIExitPanel>())
    forward(&MenuPages::open, &exit->object(), MenuPages::Sound::Tap);
}

void MainMenuHandler::OpenProMode() {
  // The menu holds time at 0, so it is released before the load. When loading fails, both the key
  // and the time scale return to 0 and the menu stays as it was.
  world().setTimeScale(1.0);
  prefs().set(keys::Pro_PrevScene, 1);
  if (!world().loadScene("ProMapMain")) {
    // A build without pro mode keeps the player in the menu.
    prefs().set(keys::Pro_PrevScene, 0);
    world().setTimeScale(0.0);
    base::logWarning("menu", "pro mode is not in this build");
  }
}

}  // namespace vandrel::game
