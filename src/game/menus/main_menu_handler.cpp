#include "game/menus/main_menu_handler.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/scene3d/camera.hpp"
#include "engine/scene3d/camera_effects.hpp"
#include "engine/util/numbers.hpp"
#include "game/menus/panel_manager.hpp"
#include "game/play/foot_ball_handler.hpp"
#include "platform/analytics.hpp"
#include "platform/device_services.hpp"
#include "platform/log.hpp"
#include "platform/reachability.hpp"
#include "platform/services.hpp"
#include "platform/settings.hpp"

namespace vandrel::game {

namespace {

constexpr double kConnectionFirstCheck = 0.1;
constexpr double kConnectionInterval = 2.0;
constexpr double kMenuButtonDelay = 0.05;
constexpr double kRewardPopupSeconds = 1.0;
constexpr double kNoticeSeconds = 3.0;
constexpr int kSpecialBallsLevel = 60;
constexpr int kBallsToLeaveShop = 10;

template <typename Link>
Link* linkOn(const engine::Object* o) {
  if (!o) return nullptr;
  for (auto& c : o->components())
    if (auto* link = dynamic_cast<Link*>(c.get())) return link;
  return nullptr;
}

}  // namespace

// ---- small helpers

void MainMenuHandler::show(const ObjectRef& o) {
  if (engine::Object* obj = o.get()) obj->setActive(true);
}
void MainMenuHandler::hide(const ObjectRef& o) {
  if (engine::Object* obj = o.get()) obj->setActive(false);
}
bool MainMenuHandler::shown(const ObjectRef& o) {
  engine::Object* obj = o.get();
  return obj && obj->activeInHierarchy();
}
void MainMenuHandler::setText(const LabelRef& label, const std::string& text) {
  if (engine::ui::TextLabel* l = label.get()) l->text = text;
}
int MainMenuHandler::prefInt(const char* key) const {
  return world().services().prefs->getInt(key);
}
void MainMenuHandler::setPrefInt(const char* key, int value) {
  world().services().prefs->setInt(key, value);
}
bool MainMenuHandler::reachable() const {
  return world().services().reachability->isReachable();
}
FootBallHandler* MainMenuHandler::ball() const {
  engine::Object* b = SoccerBall.get();
  return b ? b->get<FootBallHandler>() : nullptr;
}
bool MainMenuHandler::playsBonus() const {
  FootBallHandler* b = ball();
  return b && b->Bonus;
}
bool MainMenuHandler::noBallToPlay() const {
  int balls = prefInt("Balls");
  return balls == 0 || (balls == 1 && prefInt("LostBall") == 1);
}
bool MainMenuHandler::chanceWheelShown() const {
  engine::Object* freeBalls = FreeBallPanel.get();
  engine::Object* wheel = freeBalls ? freeBalls->findChild("chanceWheelPanel") : nullptr;
  return wheel && wheel->activeInHierarchy();
}
void MainMenuHandler::tapSound() {
  if (TapAudioEffect) world().instantiate(TapAudioEffect, "TapAudioEffect", glm::vec3(0.0f));
}
void MainMenuHandler::resumeTimeScale() {
  world().setTimeScale(prefInt("SpecialBall01") == 2 ? 0.5 : 1.0);
}
panel_manager* MainMenuHandler::messages() const {
  engine::Object* panel = NoInternetPanel.get();
  return panel ? panel->get<panel_manager>() : nullptr;
}
void MainMenuHandler::showNoInternetMessage() {
  hide(VideoLoadingPanel);
  show(NoInternetPanel);
  if (panel_manager* m = messages()) m->set_error_noinertnet();
}

void MainMenuHandler::answerWithoutServerClient() {
  hide(VideoLoadingPanel);
  show(NoInternetPanel);
  if (panel_manager* m = messages()) {
    if (reachable())
      m->set_connecton_problem();
    else
      m->set_error_noinertnet();
  }
}

// ---- life

void MainMenuHandler::onCreate() {
  SoccerBall = world().find("Soccer Ball");
  // A scene started on its own has no persistent state object yet.
  if (!world().find("gamemanager") && gamemanager) {
    engine::Object& gm = world().instantiate(gamemanager, "gamemanager");
    world().markPersistent(gm);
  }
}

void MainMenuHandler::onStart() {
  auto& prefs = *world().services().prefs;
  prefs.setText("Pro_PreviousScene", world().activeSceneName());
  if (prefInt("Pro_PrevScene") > 0) OpenMainMenuPanelBtn();
  BallsCounterSet();
  setinfo();
  ensureCameraEffects();
  // The play scene greets with the menu over a frozen pitch (and no HUD button under it);
  // otherwise play runs.
  if (shown(MainMenuPanel)) {
    world().setTimeScale(0.0);
    hide(MenuBtn);
    SetCameraEffectsOn();
  } else {
    world().setTimeScale(1.0);
  }
  AudioSet();
  if (prefInt("NewItem") != 0)
    show(MenuBtnNewItem);
  else
    hide(MenuBtnNewItem);
  if (prefInt("BallNewItem") != 0)
    show(BallMenuBtnNewItem);
  else
    hide(BallMenuBtnNewItem);
  BallsCounterSet();
  invoke(kMenuButtonDelay, [this] { SetMainMenuBtn(); });
  if (prefInt("Tutorial") != 2 && world().activeSceneName() == "Bonus" && prefInt("BonusDaily") == 0)
    setPrefInt("Tutorial", 2);
  if (prefInt("Balls") == 0) hide(ShootTouch);
  if (playsBonus()) return;
  hide(InGameSpecialBtn);
  hide(GoldenShoeBtn);
  ShieldTimes = 0;
  if (prefInt("BestLevel") >= kSpecialBallsLevel)
    for (const char* key : {"SpecialBall01", "SpecialBall02", "SpecialBall03"})
      if (prefInt(key) == 0) setPrefInt(key, 1);
  if (prefInt("SpecialBall02") == 2) setPrefInt("SpecialBall02", 3);
  if (prefs.hasKey("newsTitle")) {
    std::string title = prefs.getText("newsTitle"), body = prefs.getText("newsBody");
    if (!title.empty()) setText(NewsTitle, title);
    if (!body.empty()) setText(NewsBody, body);
  }
  SetChest(0);
  connectionCheck_ =
      invokeRepeating(kConnectionFirstCheck, kConnectionInterval, [this] { check_connection(); });
}

void MainMenuHandler::onUpdate() {
  auto& prefs = *world().services().prefs;
  if (world().activeSceneName() != "Bonus" && prefInt("BallChest") == 0) hide(chestBtn);
  if (prefInt("Pro_PrevScene") > 0 && !gotSceneName) {
    OpenMainMenuPanelBtn();
    gotSceneName = true;
  }
  bool tournamentOpen = prefs.getText("tournomentIsopen") == "true";
  if (engine::Object* o = TournomentActive.get()) o->setActive(tournamentOpen);
  if (engine::Object* o = TournomentDeactive.get()) o->setActive(!tournamentOpen);
  showNewsWhenNew();
  if (world().input().backPressed()) onBackKey();
}

void MainMenuHandler::showNewsWhenNew() {
  auto& prefs = *world().services().prefs;
  if (!prefs.hasKey("LastNewsId") || !prefs.hasKey("NewsId")) {
    prefs.setText("LastNewsId", "0");
    prefs.setText("NewsId", "0");
    return;
  }
  // An id that is not a decimal number is never shown.
  std::optional<long long> last = engine::parseInteger(prefs.getText("LastNewsId"));
  std::optional<long long> latest = engine::parseInteger(prefs.getText("NewsId"));
  if (!last || !latest || *last >= *latest) return;
  show(newspanel);
  if (!prefs.getText("LinkUrl").empty())
    show(LinkBtn);
  else
    hide(LinkBtn);
  setText(NewsTitle, prefs.getText("newsTitle"));
  setText(NewsBody, prefs.getText("newsBody"));
  prefs.setText("LastNewsId", prefs.getText("NewsId"));
}

// ---- the Back key

void MainMenuHandler::onBackKey() {
  if (playsBonus() || shown(RewardBoxPanel)) return;
  if (chanceWheelShown()) {
    if (engine::Object* wheel = FreeBallPanel.get()->findChild("chanceWheelPanel")) wheel->setActive(false);
    show(MainMenuDefault);
  } else if (shown(MainMenuPanel) || shown(TutorialBack) || shown(ZeroBallsPanel) || shown(SkipPanel)) {
    if (shown(MainMenuPanel) && shown(MainMenuDefault) && !shown(TutorialBack) && !shown(ZeroBallsPanel) &&
        !shown(newspanel))
      closeMenuInPlace();
  } else {
    if (noBallToPlay()) return;
    openMenuFromPlay();
  }
  // Waiting panels go with the Back key; the no-internet message stays until its own control
  // closes it, as its card says.
  panel_manager* m = messages();
  bool keepNoInternet = m && m->closeActive;
  if (shown(VideoLoadingPanel) || shown(NoInternetPanel) || shown(newspanel)) {
    hide(VideoLoadingPanel);
    if (!keepNoInternet) hide(NoInternetPanel);
    hide(newspanel);
  }
}

void MainMenuHandler::closeMenuInPlace() {
  SetCameraEffectsOff();
  resumeTimeScale();
  show(MenuBtn);
  SetInGameSpecialBtn();
  hide(InGameSpecialBtnsPanel);
  hide(InGameSpecialBtn);
  hide(GoldenShoeBtn);
  hide(MainMenuPanel);
  hide(newspanel);
  BallsCounterSet();
  if (NoBallShop) {
    if (prefInt("Balls") >= kBallsToLeaveShop) {
      hide(ZeroBallsPanel);
      show(ShootTouch);
      NoBallShop = false;
    } else {
      OpenZeroBallsPanel();
    }
  }
}

void MainMenuHandler::showChallengeMenuOrMain() {
  engine::Object* gm = world().find("gamemanager");
  auto* challenge = linkOn<ChallengeLink>(gm);
  if (challenge && challenge->ChallengeStatus()) {
    show(ChallengeCanvas);
    // The challenge's own menu is the challenge canvas's "MainMenuPanel".
    if (engine::Object* canvas = ChallengeCanvas.get())
      if (engine::Object* menu = canvas->findChild("MainMenuPanel")) menu->setActive(true);
  } else {
    show(MainMenuPanel);
  }
}

void MainMenuHandler::openMenuFromPlay() {
  SetCameraEffectsOn();
  world().setTimeScale(0.0);
  showChallengeMenuOrMain();
  hide(InGameSpecialBtn);
  hide(InGameSpecialBtnsPanel);
  hide(GoldenShoeBtn);
  CloseDeactivePanel();
  hide(MenuBtn);
  if (prefInt("NewItem") != 0) {
    hide(MenuBtnNewItem);
    setPrefInt("NewItem", 0);
  }
}

// ---- HUD

void MainMenuHandler::BallsCounterSet() {
  // The ball on the spot is not counted.
  std::string text = std::to_string(prefInt("Balls") - 1);
  if (text == "-1") text = "0";
  setText(BallsCounter, text);
  if (GoldenShoesNumberText) {
    std::string shoes = std::to_string(prefInt("GoldenShoes"));
    setText(GoldenShoesNumberText, shoes);
    setText(GoldenShoesNumberTextNoBall, shoes);
  }
}

void MainMenuHandler::SetMainMenuBtn() {
  if (engine::Object* b = MenuBtn.get()) b->setActive(!shown(MainMenuPanel));
  if (prefInt("Balls") <= 0) OpenStartAgainPanel();
}

void MainMenuHandler::ShootTapBtn() {
  if (shown(NoInternetPanel)) return;
  if (FootBallHandler* b = ball()) b->ShootTap();
  hide(GoldenShoeBtn);
}

void MainMenuHandler::GoalBallUiOn() {
  show(OneBallRewardUi);
  invoke(kRewardPopupSeconds, [this] { GoalBallUiOff(); });
}

void MainMenuHandler::GoalBallUiOff() {
  BallsCounterSet();
  hide(OneBallRewardUi);
}

// ---- menu

void MainMenuHandler::OpenMainMenuPanelBtn() {
  if (shown(ZeroBallsPanel)) world().services().analytics->designEvent("Zero Ball Close 71");
  CloseDeactivePanel();
  world().setTimeScale(0.0);
  showChallengeMenuOrMain();
  hide(InGameSpecialBtnsPanel);
  hide(GoldenShoeBtn);
  hide(InGameSpecialBtn);
  hide(ZeroBallsPanel);
  hide(MenuBtn);
  if (prefInt("NewItem") != 0) {
    hide(MenuBtnNewItem);
    setPrefInt("NewItem", 0);
  }
  SetCameraEffectsOn();
}

void MainMenuHandler::CloseMainMenuPanel() {
  setPrefInt("Pro_PrevScene", 0);
  gotSceneName = false;
  resumeTimeScale();
  if (prefInt("Balls") <= 0)
    OpenZeroBallsPanel();
  else
    hide(ZeroBallsPanel);
  show(MenuBtn);
  SetInGameSpecialBtn();
  hide(ShopPanel);
  hide(SeasonsMenuPanel);
  show(MainMenuDefault);
  show(chestBtn);
  hide(MedalsPanel);
  hide(BallsPanel);
  hide(MainMenuPanel);
  hide(SpecialBallsMainPanel);
  show(MedalMainPanel);
  BallsCounterSet();
  tapSound();
  SetCameraEffectsOff();
  if (NoBallShop) {
    if (prefInt("Balls") < kBallsToLeaveShop) {
      OpenZeroBallsPanel();
      SetCameraEffectsOn();
    } else {
      hide(ZeroBallsPanel);
      show(ShootTouch);
      NoBallShop = false;
      SetCameraEffectsOff();
    }
  }
}

void MainMenuHandler::ensureCameraEffects() {
  engine::Object* camera = world().findWithTag(engine::Camera::kMainTag);
  if (!camera || camera->get<engine::BlurEffect>()) return;
  camera->add<engine::BlurEffect>().setEnabled(false);
  camera->add<engine::ColourCorrectionEffect>().setEnabled(false);
  auto& animator = camera->add<engine::Animator>(engine::menuCameraEffectsController());
  animator.setClock(engine::AnimatorClock::RealTime);  // the menu holds game time still
  animator.setEnabled(false);
}

void MainMenuHandler::SetCameraEffectsOn() {
  if (engine::Object* menu = MainMenuPanel.get())
    if (engine::Object* first = menu->child(0))
      if (auto* opening = first->get<engine::Animator>()) opening->play("MainMenuBack", -1, 0.0f);
  engine::Object* camera = world().findWithTag(engine::Camera::kMainTag);
  if (!camera) return;
  if (auto* blur = camera->get<engine::BlurEffect>()) blur->setEnabled(true);
  if (auto* animator = camera->get<engine::Animator>()) animator->setEnabled(true);
}

void MainMenuHandler::SetCameraEffectsOff() {
  engine::Object* camera = world().findWithTag(engine::Camera::kMainTag);
  if (!camera) return;
  auto* animator = camera->get<engine::Animator>();
  if (animator) animator->setEnabled(false);
  auto* blur = camera->get<engine::BlurEffect>();
  if (blur) blur->setBlurSize(0.0f);
  if (auto* colour = camera->get<engine::ColourCorrectionEffect>()) {
    colour->setSaturation(1.0f);
    colour->setEnabled(false);
  }
  if (blur) blur->setEnabled(false);
  if (animator) animator->play("CameraImageEffects", -1, 0.0f);
}

void MainMenuHandler::AudioSet() {
  world().subsystem<engine::AudioSystem>().setPaused(prefInt("Audio") != 0);
}

// ---- shared panels

void MainMenuHandler::check_connection() {
  if (engine::Object* panel = NoInternetPanel.get()) {
    bool online = reachable();
    panel->setActive(!online);
    if (!online)
      if (panel_manager* m = messages()) m->set_error_noinertnet();
  }
}

void MainMenuHandler::CloseNoInternetPanel() {
  hide(NoInternetPanel);
  hide(VideoLoadingPanel);
}

void MainMenuHandler::OpenNewsPanel() {
  show(newspanel);
  if (!world().services().prefs->getText("LinkUrl").empty()) show(LinkBtn);
}

void MainMenuHandler::openUrl() {
  // The link comes from the server: only web links over TLS and store links may open.
  auto& services = world().services();
  std::string url = services.prefs->getText("LinkUrl");
  if (auto refused = platform::refuseUri(url, services.settings->list("store.schemes")))
    platform::logWarning("menu", "news link refused: " + *refused);
  else
    services.device->openUri(url);
  CloseNewsPanel();
}

void MainMenuHandler::CloseNewsPanel() {
  hide(newspanel);
}

void MainMenuHandler::MedalRewardClaimBtn() {
  show(VideoBallRewardUi);
  // Real seconds: the popup also leaves while the menu holds the game still.
  invokeRealtime(kRewardPopupSeconds, [this] {
    BallsCounterSet();
    hide(VideoBallRewardUi);
  });
}

// ---- panel openers

void MainMenuHandler::openSubPanel(const ObjectRef& panel, bool withTapSound) {
  hide(MainMenuDefault);
  hide(chestBtn);
  show(panel);
  if (withTapSound) tapSound();
}

void MainMenuHandler::CloseSubPanel(engine::Object& panel) {
  panel.setActive(false);
  show(MainMenuDefault);
  tapSound();
}

void MainMenuHandler::OpenSeasonsMenuPanel() {
  if (noBallToPlay()) return;
  openSubPanel(SeasonsMenuPanel);
}

void MainMenuHandler::OpenMedalsPanel() {
  openSubPanel(MedalsPanel);
  if (prefInt("MedalNewItem") != 0) {
    hide(MedalMenuBtnNewItem);
    setPrefInt("MedalNewItem", 0);
  }
}

void MainMenuHandler::OpenBallsPanel() {
  openSubPanel(BallsPanel);
  if (prefInt("BallNewItem") != 0) {
    hide(BallMenuBtnNewItem);
    setPrefInt("BallNewItem", 0);
  }
}

void MainMenuHandler::OpenSettingPanel() {
  openSubPanel(SettingPanel);
}
void MainMenuHandler::OpenProfileComingsoonPanel() {
  openSubPanel(ProfileComingSoonPanel);
}

void MainMenuHandler::OpenTotalAvatar() {
  auto& prefs = *world().services().prefs;
  prefs.setText("tempAvatarname", prefs.getText("AvatarName"));
  openSubPanel(TotalAvatar, false);
}

void MainMenuHandler::OpenFreeBallPanel() {
  openSubPanel(FreeBallPanel, false);
}

void MainMenuHandler::OpenCupMenu() {
  openSubPanel(CupPanel, false);
  CupMenuFlag = true;
}

void MainMenuHandler::ExitBtn() {
  if (chanceWheelShown()) {
    FreeBallPanel.get()->findChild("chanceWheelPanel")->setActive(false);
    show(MainMenuDefault);
    return;
  }
  openSubPanel(ExitPanel);
}

void MainMenuHandler::OpenTotalProfilePanel() {
  if (!reachable()) {
    show(NoInternetPanel);
    if (panel_manager* m = messages()) m->set_error_noinertnet();
    return;
  }
  openSubPanel(TotalProfilePanel);
}

void MainMenuHandler::OpenTournamentPanel() {
  tapSound();
  if (!reachable()) {
    showNoInternetMessage();
    return;
  }
  // Without an account the server is asked for a guest account first; the panel opens later.
  if (world().services().prefs->getText("Token").empty()) return;
  openSubPanel(TournamentPanel, false);
}

void MainMenuHandler::OpenProfile() {
  // The own public profile comes from the server client on "gamemanager" and fills `Profile`.
  answerWithoutServerClient();
}

void MainMenuHandler::OpenProMode() {
  world().setTimeScale(1.0);
  setPrefInt("Pro_PrevScene", 1);
  if (!world().loadScene("ProMapMain")) {
    // A build without pro mode keeps the player in the menu.
    setPrefInt("Pro_PrevScene", 0);
    world().setTimeScale(0.0);
    platform::logWarning("menu", "pro mode is not in this build");
  }
}

void MainMenuHandler::OpenShopPanel() {
  openSubPanel(ShopPanel);
}
void MainMenuHandler::OpenChallengePanel() {
  openSubPanel(ChallengePanel);
}

// ---- player info and items

void MainMenuHandler::setinfo() {
  auto& prefs = *world().services().prefs;
  if (world().activeSceneName() == "Bonus") return;
  setText(PlayerName, prefs.getText("display_name"));
  bool chosen = prefs.hasKey("AvatarName");
  if (engine::ui::Image* a = Avatar.get()) a->object().setActive(chosen);
  if (engine::ui::Image* d = DefultAvatar.get()) d->object().setActive(!chosen);
}

void MainMenuHandler::ChangeBall(int B) {
  setPrefInt("Ball", B);
  tapSound();
  if (FootBallHandler* b = ball()) b->ChangeBall();
  CloseMainMenuPanel();
}

void MainMenuHandler::gift_req() {
  show(VideoLoadingPanel);
  if (engine::ui::TextInput* input = giftcode.get()) input->setText("");
  // The code goes to the server client on "gamemanager".
  answerWithoutServerClient();
}

void MainMenuHandler::PlayNewBallCall() {
  invoke(kNoticeSeconds, [this] { PlayNewBall(); });
}

void MainMenuHandler::PlayNewBall() {
  int best = prefInt("BestLevel");
  if (std::find(std::begin(kBallUnlockLevels), std::end(kBallUnlockLevels), best) ==
      std::end(kBallUnlockLevels))
    return;
  show(NewBallAnim);
  setPrefInt("NewItem", 1);
  setPrefInt("BallNewItem", 1);
  show(BallMenuBtnNewItem);
  show(MenuBtnNewItem);
  invoke(kNoticeSeconds, [this] { PlayNewBallOff(); });
}

void MainMenuHandler::PlayNewBallOff() {
  hide(NewBallAnim);
}

void MainMenuHandler::PlayMedalClaimAnim() {
  show(MenuBtnNewItem);
  show(MedalMenuBtnNewItem);
  show(NewMedalClaimAnim);
  setPrefInt("NewItem", 1);
  setPrefInt("MedalNewItem", 1);
  invoke(kNoticeSeconds, [this] { PlayMedalClaimAnimOff(); });
}

void MainMenuHandler::PlayMedalClaimAnimOff() {
  hide(NewMedalClaimAnim);
}

// ---- blocking panels and the in-play controls

void MainMenuHandler::TurnOffUiEffects() {}

void MainMenuHandler::OpenZeroBallsPanel() {
  world().setTimeScale(0.0);
  show(ZeroBallsPanel);
  hide(ShootTouch);
  hide(MenuBtn);
}

void MainMenuHandler::OpenStartAgainPanel() {
  OpenZeroBallsPanel();
}

void MainMenuHandler::OpenSkipPanel() {
  world().setTimeScale(0.0);
  show(SkipPanel);
}

void MainMenuHandler::noSkip() {
  hide(SkipPanel);
  CloseMainMenuPanel();
}

void MainMenuHandler::TutorialPanelsOpen() {
  show(TutorialBack);
  for (std::size_t i = 0; i < TutorialPanel.size(); ++i)
    if (engine::Object* page = TutorialPanel[i].get())
      page->setActive(static_cast<int>(i) == tutorialCounter);
}

void MainMenuHandler::TutorialPanelContinueBtn() {
  if (tutorialCounter >= static_cast<int>(TutorialPanel.size())) return;  // the tutorial is done
  hide(TutorialPanel[static_cast<std::size_t>(tutorialCounter)]);
  ++tutorialCounter;
  if (tutorialCounter >= static_cast<int>(TutorialPanel.size())) hide(TutorialBack);
}

void MainMenuHandler::SetInGameSpecialBtn() {}

void MainMenuHandler::hideInGameSpecial() {
  hide(InGameSpecialBtnsPanel);
  hide(InGameSpecialBtn);
}

void MainMenuHandler::CloseDeactivePanel() {}

void MainMenuHandler::SetChest(int /*goal*/) {
  if (world().activeSceneName() != "Bonus" && prefInt("BallChest") == 0) hide(chestBtn);
  setText(ChestBallNumber, std::to_string(prefInt("BallChest")));
}

bool MainMenuHandler::OpenChestPanel() {
  // The season chest's own component takes the season end over; until the scene has one, the
  // season goes on at once.
  return false;
}

void MainMenuHandler::ShowChallengeFailed() {
  show(ChallengeCanvas);
}

}  // namespace vandrel::game
