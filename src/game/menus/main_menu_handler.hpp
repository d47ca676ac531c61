#pragma once
// The main-mode canvas controller on "UICanvas" of every season scene and of the bonus scene. It
// owns the canvas's flow: the greeting, the menu's open and close over a frozen pitch (time scale
// 0 while the menu or a play stop shows), the Back key in play and on the home page, the camera's
// menu look, and the answers to the ball's signals. Each panel family has its own controller
// (src/game/menus/<family>/), registered on the canvas's `PanelRegistry`; the canvas keeps the
// operation names that buttons, scripts and other parts of the game call, most of them one line
// in the table of forwards (main_menu_forwards.cpp).
// Fields are public, in declaration order: the canvas builder fills them.

#include <string>
#include <utility>
#include <vector>

#include "base/datetime.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/core/signal.hpp"
#include "engine/core/world.hpp"
#include "game/ads/ad_links.hpp"
#include "game/menus/menu_pages.hpp"
#include "game/menus/panel_registry.hpp"
#include "game/net/answer_views.hpp"
#include "game/state/prefs.hpp"

namespace vandrel::game {

class FootBallHandler;
class MainMenuHandler;
class panel_manager;

// The menu "MainMenuPanel" as a layer of the canvas: the Back key on it closes the menu when it
// shows its home page.
class MainMenuLayer : public Panel {
 public:
  engine::Handle<MainMenuHandler> canvas;
  void onBack() override;
};

class MainMenuHandler : public engine::Component,
                        public MainCanvasVideoRewards,
                        public net::BallsCounterView {
 public:
  using ObjectRef = engine::Handle<engine::Object>;

  // ---- fields, in declaration order
  engine::Template gamemanager;
  std::string endtime;  // local end time of the running challenge, in the stored date-time form
  ObjectRef MainMenuPanel, ChallengeCanvas;
  bool NoBallShop = false;
  bool gotSceneName = false;
  bool OpenShopBySkip = false;
  ObjectRef SoccerBall;
  bool CupMenuFlag = false;
  bool LoseBalls = false;
  int ShieldTimes = 0;

  // The controller of one of the canvas's panel families, or nullptr.
  template <typename T>
  T* panel() const {
    PanelRegistry* r = object().get<PanelRegistry>();
    return r ? r->get<T>() : nullptr;
  }

  // ---- life
  void onCreate() override;
  void onStart() override;
  void onUpdate() override;

  // ---- the canvas's own flow
  void OpenMainMenuPanelBtn();
  void CloseMainMenuPanel();
  void SetMainMenuBtn();
  void ShootTapBtn();
  void ChangeBall(int B);
  // ---- out of balls, skip and video rewards (main_menu_stops.cpp)
  void OpenStartAgainPanel();
  void StartDefault();
  void StartDefaultBtn();  // the free-balls button: StartDefault, then the panel goes
  void StartWithVideoBall();
  void VideoReward() override;
  void VideoBallUiOn();
  void VideoBallUiOff();
  void OpenZeroBallsPanel();
  void Videobtn();
  void VideoRewardNew() override;
  void OpenShopPanelFromNoBalls();
  void NoBuyBalls();
  void OpenZeroBallsInstaPanel();
  void GoToInstagramBtn();
  void InstaClaimed();
  void GoToInstagramFinalPanel();
  void OpenSkipPanel();
  void skipLevel();
  void noSkip();
  void shopClosed();
  void TournamentDoubleRewardVideoRequest();
  void TournamentVideoDoubleReward() override;
  // Every frame outside the bonus level while "NextR" exists: the clock, or the end of the cool-down.
  void coolDownStep();
  void OpenProMode();
  void SetCameraEffectsOn();
  void SetCameraEffectsOff();
  void AudioSet();
  void OpenSeasonsMenuPanel();
  void OpenBallsPanel();
  void OpenMedalsPanel();
  void OpenCupMenu();
  void ExitBtn();
  void ShowChallengeFailed();
  // The season chest's own component takes the season end over; until the scene has one, the
  // season goes on at once.
  bool OpenChestPanel() { return false; }
  // The special balls bring their own controls and effects.
  void TurnOffUiEffects() {}
  void SetInGameSpecialBtn() {}
  void ReadyCalledSpecialBalls() {}
  void CloseDeactivePanel() {}
  void setShieldTimes(int times) { ShieldTimes = times; }

  // ---- forwards to the panel families: one line each in main_menu_forwards.cpp
  void BallsCounterSet() override;
  void hideInGameSpecial();
  void GoalBallUiOn();
  void GoalBallUiOff();
  void MedalRewardClaimBtn();
  void PlayNewBallCall();
  void PlayNewBall();
  void PlayNewBallOff();
  void PlayMedalClaimAnim();
  void PlayMedalClaimAnimOff();
  void setinfo();
  void SetChest(int goal);
  void gift_req();
  void OpenNewsPanel();
  void openUrl();
  void CloseNewsPanel();
  void check_connection();
  void CloseNoInternetPanel();
  void showNoInternetMessage();
  void answerWithoutServerClient();
  void OpenSettingPanel();
  void OpenProfileComingsoonPanel();
  void OpenTotalAvatar();
  void OpenFreeBallPanel();
  void OpenTotalProfilePanel();
  void OpenTournamentPanel();
  void OpenShopPanel();
  void OpenChallengePanel();
  // The close control of a sub-panel: back to the home page.
  void CloseSubPanel(engine::Object& panel);
  void TutorialPanelsOpen();
  void TutorialPanelContinueBtn();
  void TutorialCloseBtn();
  void setTutorialCounter(int counter);
  // The kick area `ShootTouch`, or nullptr.
  engine::Object* shootTouchObject() const;
  // The message card on the connection panel, or nullptr.
  panel_manager* messages() const;
  // The own public profile comes from the server client on "gamemanager" and fills the profile card.
  void OpenProfile();

 private:
  // Calls an operation of a family's controller when the family is on this canvas.
  template <typename T, typename... Params, typename... Args>
  void forward(void (T::*op)(Params...), Args&&... args) const {
    if (T* target = panel<T>()) (target->*op)(std::forward<Args>(args)...);
  }

  // main_menu_play.cpp: the answers to the ball's signals; the connections end with the canvas.
  void listenToBall();
  // What the canvas lays over the pitch besides the menu (which the ball checks itself): the
  // connection card. The ball asks before every kick.
  bool coversPitch() const;
  // main_menu_back.cpp: the Back key when no layer of the canvas takes it, and on the menu itself
  friend class MainMenuLayer;
  void backInPlay();
  void backOnMenu();
  void closeMenuInPlace();
  void openMenuFromPlay();
  void showChallengeMenuOrMain();
  void tapSound();
  void resumeTimeScale();
  bool noBallToPlay() const;
  bool playsBonus() const;
  FootBallHandler* ball() const;
  Prefs prefs() const;
  static bool shown(const ObjectRef& o);
  static void setShown(const ObjectRef& o, bool on);
  // With fewer balls than this the out-of-balls panel comes back when the menu closes after the shop.
  static constexpr int kBallsToLeaveShop = 10;
  // main_menu_stops.cpp
  int integrityOffset() const;
  base::LocalDateTime nowLocal() const;
  void requestVideo(std::string_view kind);
  void design(std::string_view id);
  void hideStopControls();
  // Without balls: the start-again offer at the season's first map, else the out-of-balls panel.
  void openNoBallStop();
  // Hands this canvas's loading, no-internet and house-ad panels to the router.
  void handPanelsToRouter();

  engine::TimerId connectionCheck_ = 0;
  std::vector<engine::Connection> ballLinks_;
  engine::ui::ListenerId backLink_ = 0;
};

}  // namespace vandrel::game
